// A middle click pastes the X selection where it is released, after its press put the caret there:
// under a real X server, which the offscreen platform cannot stand for (it has no selection). Into a
// masked edit, a selection whose text the mask takes nothing of changes nothing: neither the text,
// nor the caret, nor the selection; one it takes goes in.
#include "core/MainThread.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestWait.h"
#include "tests/support/WindowHelpers.h"
#include "ui/controls/ControlTable.h"
#include "ui/controls/EditGuard.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Serves the main thread until a posted event and a deferred call queued now have run: whatever the
// click before set off on this thread, through either queue, has run by then. A refused paste shows
// only as nothing changed, which a fixed wait cannot tell from a paste still to come.
testing::AssertionResult ServedAfterClick()
{
    auto posted = std::make_shared<bool>(false);
    auto deferred = std::make_shared<bool>(false);
    QMetaObject::invokeMethod(qApp, [posted] { *posted = true; }, Qt::QueuedConnection);
    TMainThread::Queue([deferred] { *deferred = true; });
    if (WaitUntil([&] { return *posted && *deferred; }))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "the calls queued after the click did not run";
}

class EndToEndMiddleClick : public testing::Test {
protected:
    void SetUp() override
    {
        TEditGuard::Install(); // as the main window does
        FWindow = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(FWindow.get());
        FMMSI = new QLineEdit(FWindow.get());
        TFrameControlTable::SetInputMask(FMMSI, TFrameControlTable::ToInputMask(QStringLiteral("!999999999;1;0")));
        FTable = new TFrameControlTable(FWindow.get());
        FTable->BeginUpdate();
        for (const char* editMask : {"99:99", "999999999;1;0"}) {
            auto mask = std::make_unique<TCtrlParamMaskedEdit>();
            mask->EditMask = QString::fromLatin1(editMask);
            FTable->AddColumn(QString::fromLatin1(editMask), 120, std::move(mask));
        }
        FTable->AddRow({QStringLiteral("12:30"), QStringLiteral("211000005")});
        FTable->EndUpdate();
        layout->addWidget(FMMSI);
        layout->addWidget(FTable);
        FWindow->resize(400, 200);
        ASSERT_TRUE(ShowActive(FWindow.get()));
    }

    QLineEdit* Cell(int col) const { return qobject_cast<QLineEdit*>(FTable->GetControl(col, 0)); }

    std::unique_ptr<QWidget> FWindow;
    QLineEdit* FMMSI = nullptr;
    TFrameControlTable* FTable = nullptr;
};

TEST_F(EndToEndMiddleClick, ASelectionTheMaskRefusesChangesNothingOneItTakesGoesIn)
{
    ASSERT_TRUE(QApplication::clipboard()->supportsSelection());
    struct TEdit {
        const char* what;
        QLineEdit* edit;
        QString filled;
        std::function<QString()> stored;
    };
    const TEdit edits[] = {
        {"an MMSI", FMMSI, "992111111", [this] { return FMMSI->displayText(); }},
        {"a table's time cell", Cell(0), "12:30", [this] { return FTable->GetValue(0, 0); }},
        {"a table's destination cell", Cell(1), "211000005", [this] { return FTable->GetValue(1, 0); }},
    };
    const struct {
        const char* what;
        int start;
        int selected;
    } places[] = {{"the caret at the start", 0, 0}, {"its first two characters selected", 0, 2}};
    for (const TEdit& e : edits) {
        for (const auto& place : places) {
            for (const QString& refused : {QStringLiteral("x"), QStringLiteral("ab"), QStringLiteral("%")}) {
                SCOPED_TRACE(QString("%1, %2, %3").arg(e.what, place.what, refused).toStdString());
                e.edit->setText(e.filled);
                e.edit->setFocus();
                ASSERT_TRUE(QTest::qWaitFor([&] { return e.edit->hasFocus(); }));
                e.edit->setSelection(place.start, place.selected);
                QApplication::clipboard()->setText(refused, QClipboard::Selection);
                const TLineEditState before = LineEditState(e.edit);
                const QString stored = e.stored();
                QTest::mouseClick(e.edit, Qt::MiddleButton, Qt::NoModifier, QPoint(e.edit->contentsRect().left() + 2, e.edit->height() / 2));
                ASSERT_TRUE(ServedAfterClick());
                EXPECT_EQ(LineEditState(e.edit), before);
                EXPECT_EQ(e.stored(), stored);
                EXPECT_EQ(QApplication::focusWidget(), e.edit);
            }
        }
        SCOPED_TRACE(QString("%1, a digit").arg(e.what).toStdString());
        e.edit->setText(e.filled);
        QApplication::clipboard()->setText(QStringLiteral("7"), QClipboard::Selection);
        QTest::mouseClick(e.edit, Qt::MiddleButton, Qt::NoModifier, QPoint(e.edit->contentsRect().left() + 2, e.edit->height() / 2));
        EXPECT_TRUE(WaitUntil([&] { return e.edit->displayText().contains(QLatin1Char('7')); }))
            << e.edit->displayText().toStdString();
        ASSERT_TRUE(ServedAfterClick());
        EXPECT_EQ(e.stored(), e.edit->displayText());
    }
}

} // namespace
