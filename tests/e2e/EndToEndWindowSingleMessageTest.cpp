// The single message page of the main window, offscreen, against the simulated station on a
// pseudo-terminal, through the real serial link.
#include "tests/support/QtPrinters.h"
#include "tests/support/WindowStation.h"
#include "ui/pages/FramePayloadEdit.h"
#include "ui/pages/FrameSingleMessage.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTabWidget>

namespace {

class EndToEndWindowSingleMessage : public TWindowStationTest {
protected:
    // Connects in expert mode and shows the Single Message tab.
    TFrameSingleMessage* Page()
    {
        Start();
        window->SetExpertMode(true);
        Connect();
        auto* page = window->findChild<TFrameSingleMessage*>();
        EXPECT_NE(page, nullptr);
        if (!page)
            return nullptr;
        EXPECT_EQ(page->parentWidget(), Find<QWidget>("tabSingleMessage"));
        Find<QTabWidget>("tabMain")->setCurrentWidget(Find<QWidget>("tabSingleMessage"));
        return page;
    }

    static void Choose(QComboBox* box, const QString& text)
    {
        const int i = box->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        box->setCurrentIndex(i);
        emit box->activated(i);
    }
};

TEST_F(EndToEndWindowSingleMessage, AComposedMessage8ReachesTheStationAsItsMEBSentences)
{
    TFrameSingleMessage* page = Page();
    ASSERT_NE(page, nullptr);
    // The first hosted AtoN of the station has a seven-digit MMSI: it is listed and sent padded.
    EXPECT_EQ(page->boxSourceMMSI()->currentText(), "002111111");
    Choose(page->boxMsgID(), "8");
    Choose(page->boxChannel(), "1 = Channel A");
    page->FramePayloadEdit()->reDataText()->setPlainText("SINGLE MESSAGE FROM BRELWICK TO ALL SHIPS NEARBY");
    const QStringList expected = {
        "$AIMEB,2,1,1,1,002111111,08,0,1,,0,C,C9>7<5P=5CC175P6B?=P2B5<G93;PD?P1<<PC89,0*25",
        "$AIMEB,2,2,1,1,002111111,08,0,1,,0,C,@CP>51B2I,0*46"};
    EXPECT_EQ(page->MEBText(), expected.join("\r\n") + "\r\n");

    station.ClearReceived();
    QTest::mouseClick(page->btnSend(), Qt::LeftButton);
    ASSERT_TRUE(WaitQueueEnd(TFormMain::kQueueSingleMessage));
    EXPECT_EQ(Result(), "Ok");
    EXPECT_EQ(station.Received(), expected);
}

// The Data typed and then emptied by a person: Send runs no queue and says that nothing was sent
// and why; a Send that goes ends that word.
TEST_F(EndToEndWindowSingleMessage, AnEmptiedPayloadRunsNoQueueAndTheWindowSaysNothingWasSentAndWhy)
{
    TFrameSingleMessage* page = Page();
    ASSERT_NE(page, nullptr);
    ShowWindow();
    QWidget* data = page->FramePayloadEdit()->reDataText();
    QTest::mouseClick(data, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), data);
    for (const char key : {'A', 'I', 'S'})
        QTest::keyClick(QApplication::focusWidget(), key);
    ASSERT_EQ(page->MEBRecords().size(), 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    EXPECT_EQ(page->MEBText(), "Invalid Data");

    const QString lastQueue = Text("lblLastCommandQueue");
    const QString result = Result();
    station.ClearReceived();
    QTest::mouseClick(page->btnSend(), Qt::LeftButton);
    EXPECT_EQ(window->StatusText(), QStringLiteral("Nothing was sent: Invalid Data"));
    EXPECT_EQ(window->StatusColor(), QColor(Qt::red));
    EXPECT_EQ(Text("lblLastCommandQueue"), lastQueue);
    EXPECT_NE(lastQueue, TFormMain::kQueueSingleMessage);
    EXPECT_EQ(Result(), result);
    EXPECT_EQ(page->reMEBSentence()->toPlainText(), QStringLiteral("Invalid Data"));
    EXPECT_EQ(QApplication::focusWidget(), page->btnSend());
    EXPECT_TRUE(station.Received().isEmpty()) << station.Received().join(' ').toStdString();

    QTest::mouseClick(data, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), data);
    QTest::keyClick(QApplication::focusWidget(), 'A');
    QTest::mouseClick(page->btnSend(), Qt::LeftButton);
    ASSERT_TRUE(WaitQueueEnd(TFormMain::kQueueSingleMessage));
    EXPECT_EQ(Result(), "Ok");
    EXPECT_EQ(window->StatusText(), QString());
    EXPECT_EQ(station.Received().size(), 1);
    EXPECT_EQ(QApplication::focusWidget(), page->btnSend());
}

} // namespace
