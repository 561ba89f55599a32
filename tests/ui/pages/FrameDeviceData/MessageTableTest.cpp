// The message table of the device settings page.
#include "tests/ui/pages/FrameDeviceData/DevicePageFixture.h"

#include "tests/support/WindowHelpers.h"
#include "ui/pages/AtoNScheduleWizard.h"
#include "ui/pages/FormPayloadEdit.h"
#include "ui/pages/FramePayloadEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <tuple>

namespace {

class MessageTableTest : public TDevicePageFixture {
protected:
    void SetUp() override
    {
        TDevicePageFixture::SetUp();
        TDeviceData* d = Device(0);
        TMessage m6 = TDeviceData::DefaultMessage(false);
        m6.Addressed = true;
        m6.DestinationMMSI = 2111;
        m6.Payload = QStringLiteral("1P000Oh1");
        d->AddMessage(6, m6);
        d->AddMessage(8, TDeviceData::DefaultMessage(false));
        TMessage m25 = TDeviceData::DefaultMessage(false);
        m25.Addressed = true;
        d->AddMessage(25, m25);
        m25.Addressed = false;
        d->AddMessage(25, m25);
    }

    TFrameControlTable& Table() const { return *page->MessageTable; }
    int Rows() const { return int(Table().Rows().size()); }
    QString Column(int col) const
    {
        QStringList texts;
        for (int r = 0; r < Rows(); ++r)
            texts << Table().GetValue(col, r);
        return texts.join(' ');
    }
    // The columns of a row that are shown, as their numbers.
    QString Shown(int row) const
    {
        QStringList shown;
        for (int c = 0; c < TFrameDeviceData::kMessageColumns; ++c)
            if (Table().GetVisible(c, row))
                shown << QString::number(c);
        return shown.join(' ');
    }
    void Type(int col, int row, const QString& text)
    {
        auto* edit = qobject_cast<QLineEdit*>(Table().GetControl(col, row));
        ASSERT_NE(edit, nullptr);
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    template <class T>
    T* Cell(int col, int row) const
    {
        return qobject_cast<T*>(Table().GetControl(col, row));
    }
    // Ctrl+C and then Ctrl+V in the cell, clicked into first, with the page's handling between the keys.
    void CopyAndPaste(int col, int row, const std::function<void()>& between = {})
    {
        auto* cell = Cell<QLineEdit>(col, row);
        ASSERT_NE(cell, nullptr);
        QTest::mouseClick(cell, Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), cell);
        QTest::keyClick(cell, Qt::Key_C, Qt::ControlModifier);
        Settle();
        if (between)
            between();
        QTest::keyClick(cell, Qt::Key_V, Qt::ControlModifier);
        Settle();
        EXPECT_EQ(QApplication::focusWidget(), cell);
    }
    // The first message 6 with a custom payload of two MEB sentences, in binary with fill bits.
    void GiveMessage6ALongPayload()
    {
        TMessage m6 = Device(0)->Message6[0];
        m6.Payload = kLongPayload;
        m6.BinaryDataFlag = true;
        m6.FillBits = 2;
        Device(0)->ChangeMessage(6, 0, m6);
    }
    static constexpr const char* kLongPayload = "5E@0000000000000000000000000000000000000000000001";
    static constexpr int kRow6 = 2; // the first message 6, after the two message 21 rows
    void Press(int col, int row)
    {
        auto* button = qobject_cast<QToolButton*>(Table().GetControl(col, row));
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    }
};

TEST_F(MessageTableTest, OneRowPerMessageIn21_6_8_25OrderWithTheCellsOfItsKind)
{
    Show(0);
    ASSERT_EQ(Rows(), 6);
    EXPECT_EQ(Column(TFrameDeviceData::mcMsg), "21 21 6 8 25 25");
    EXPECT_EQ(Column(TFrameDeviceData::mcIdx), "0 1 0 0 0 1");
    EXPECT_EQ(Shown(0), "1 2 3 4 5 6 7 8 9 10");
    EXPECT_EQ(Shown(2), "0 1 2 3 4 5 6 7 8 9 10 11 12 13 14");
    EXPECT_EQ(Shown(3), "0 1 2 3 4 5 6 7 8 9 10 12 13 14");
    EXPECT_EQ(Shown(4), "0 1 2 3 4 5 6 7 8 9 10 11 13 14");
    EXPECT_EQ(Shown(5), "0 1 2 3 4 5 6 7 8 9 10 13 14");
    EXPECT_EQ(Table().GetValue(TFrameDeviceData::mcUTCA, 1), "24:60") << "an unset start time";
    EXPECT_EQ(Table().GetValue(TFrameDeviceData::mcUTCB, 2), "24:03");
    EXPECT_EQ(Table().GetValue(TFrameDeviceData::mcAccess, 2), "0") << "RATDMA";
    EXPECT_EQ(Table().GetValue(TFrameDeviceData::mcDestination, 2), "000002111");
    EXPECT_EQ(Table().GetValue(TFrameDeviceData::mcPayload, 2), "1P000Oh1");
    EXPECT_EQ(Table().SelectedRow(), 5) << "the last row when none was selected";

    // A virtual AtoN has one message 21; switching the flag rebuilds the table at once.
    Choose(page->boxVirtualFlag, 1);
    EXPECT_EQ(Column(TFrameDeviceData::mcMsg), "21 6 8 25 25");
    Show(1);
    EXPECT_EQ(Column(TFrameDeviceData::mcMsg), "21");
}

TEST_F(MessageTableTest, EditedCellsGoStraightIntoTheMessage)
{
    Show(0);
    Type(TFrameDeviceData::mcIntervalA, 2, "720");
    EXPECT_EQ(Device(0)->Message6[0].SlotIntervalA, 720) << "seconds for RATDMA, unconverted";
    Type(TFrameDeviceData::mcSlotB, 3, "77");
    EXPECT_EQ(Device(0)->Message8[0].StartSlotB, 77);
    Type(TFrameDeviceData::mcDestination, 2, "211000002");
    EXPECT_EQ(Device(0)->Message6[0].DestinationMMSI, 211000002u);
    EXPECT_EQ(Device(0)->Message6[0].Payload, "1P000Oh1") << "the payload stays";
    Type(TFrameDeviceData::mcUTCA, 2, "0530");
    EXPECT_EQ(Device(0)->Message6[0].StartUTCHourA, 5);
    EXPECT_EQ(Device(0)->Message6[0].StartUTCMinuteA, 30);
    auto* access = qobject_cast<QComboBox*>(Table().GetControl(TFrameDeviceData::mcAccess, 3));
    ASSERT_NE(access, nullptr);
    Choose(access, 1);
    EXPECT_EQ(Device(0)->Message8[0].ScheduleMode, SM_FATDMA);

    // An unset start time is stored as 24:60 once its row is edited.
    Type(TFrameDeviceData::mcSlotA, 1, "5");
    EXPECT_EQ(Device(0)->Message21[1].StartUTCHourA, 24);
    EXPECT_EQ(Device(0)->Message21[1].StartUTCMinuteA, 60);
    EXPECT_EQ(Device(0)->Message21[1].StartSlotA, 5);

    // A payload type read from a file that the table does not know keeps its payload through an edit.
    TMessage odd = Device(0)->Message8[0];
    odd.PayloadType = 3;
    odd.Payload = QStringLiteral("XYZ");
    Device(0)->ChangeMessage(8, 0, odd);
    Show(0);
    Type(TFrameDeviceData::mcIntervalB, 3, "900");
    EXPECT_EQ(Device(0)->Message8[0].SlotIntervalB, 900);
    EXPECT_EQ(Device(0)->Message8[0].Payload, "XYZ");
    EXPECT_EQ(Device(0)->Message8[0].PayloadType, 3);
}

// A destination of more than nine digits shows cut in its nine-digit cell. An edit of another cell
// of its row must not store the cut number; the stored one stays, an error, until the user types one.
TEST_F(MessageTableTest, ADestinationBeyondNineDigitsStaysAnErrorUntilTheUserTypesOne)
{
    TMessage m6 = Device(0)->Message6[0];
    m6.DestinationMMSI = 1000000000;
    Device(0)->ChangeMessage(6, 0, m6);
    handler->CheckErrors();
    Show(0);
    const auto destinationErrors = [&] {
        QStringList found;
        for (const TErrorEntry& e : errors->Errors())
            if (e.MetaData.contains("DestinationMMSI"))
                found << e.ErrorMessage;
        return found;
    };
    EXPECT_EQ(destinationErrors(), QStringList{"Invalid destination MMSI: 1000000000"});
    Type(TFrameDeviceData::mcIntervalA, 2, "720");
    EXPECT_EQ(Device(0)->Message6[0].SlotIntervalA, 720);
    EXPECT_EQ(Device(0)->Message6[0].DestinationMMSI, 1000000000u);
    EXPECT_EQ(destinationErrors(), QStringList{"Invalid destination MMSI: 1000000000"});
    // Nor does its row pasted back as it is: the destination's text is the whole number.
    ASSERT_TRUE(ShowActive(page.get()));
    CopyAndPaste(TFrameDeviceData::mcDestination, kRow6);
    EXPECT_EQ(Device(0)->Message6[0].DestinationMMSI, 1000000000u);
    EXPECT_EQ(destinationErrors(), QStringList{"Invalid destination MMSI: 1000000000"});
    Type(TFrameDeviceData::mcDestination, 2, "211000002");
    EXPECT_EQ(Device(0)->Message6[0].DestinationMMSI, 211000002u);
    EXPECT_EQ(destinationErrors(), QStringList());
}

// A key of a number that is no ASCII digit, a letter or a sign, typed anywhere into a start time or a
// destination (over a selection too), or a paste or text holding such a number or a NUL, changes
// nothing: the cell keeps its text, caret and selection, and the message all it holds. So too after
// deletions undone and redone; the cell takes digits afterwards.
TEST_F(MessageTableTest, AKeyADigitPositionRefusesLeavesTheTimesAndTheDestinationAsTheyWere)
{
    TMessage m6 = Device(0)->Message6[0];
    m6.StartUTCHourA = m6.StartUTCHourB = 12;
    m6.StartUTCMinuteA = m6.StartUTCMinuteB = 30;
    m6.DestinationMMSI = 211000005;
    Device(0)->ChangeMessage(6, 0, m6);
    ASSERT_TRUE(ShowActive(page.get()));
    constexpr int row = 2; // message 6
    const auto cell = [&](int col) { return qobject_cast<QLineEdit*>(Table().GetControl(col, row)); };
    struct Place : TEditPlace {
        int col;
    };
    // The message and its table shown afresh, and the cell as the place asks.
    const auto prepare = [&](const Place& place) {
        Device(0)->ChangeMessage(6, 0, m6);
        Show(0);
        ASSERT_NE(cell(place.col), nullptr);
        FocusAt(cell(place.col), place);
    };
    // Does act, and expects the cell, its row and the messages as they were.
    const auto check = [&](const Place& place, const std::function<void()>& act) {
        const TLineEditState shown = LineEditState(cell(place.col));
        const QStringList texts = Table().Rows()[row]->Columns;
        const QString messages = Device(0)->GetMessageSettings();
        act();
        EXPECT_EQ(LineEditState(cell(place.col)), shown);
        EXPECT_EQ(Table().Rows()[row]->Columns, texts);
        EXPECT_EQ(Device(0)->GetMessageSettings(), messages);
        EXPECT_EQ(QApplication::focusWidget(), cell(place.col));
    };
    Show(0);
    ASSERT_EQ(Table().GetValue(TFrameDeviceData::mcUTCA, row), "12:30");
    ASSERT_EQ(Table().GetValue(TFrameDeviceData::mcDestination, row), "211000005");

    const Place places[] = {
        {{"channel A time, at its start", 0, 0}, TFrameDeviceData::mcUTCA},
        {{"channel A time, before its colon", 2, 0}, TFrameDeviceData::mcUTCA},
        {{"channel A time, over its colon", 2, 1}, TFrameDeviceData::mcUTCA},
        {{"channel A time, after 12:", 3, 0}, TFrameDeviceData::mcUTCA},
        {{"channel A time, at its end", 5, 0}, TFrameDeviceData::mcUTCA},
        {{"channel A time, over 12", 0, 2}, TFrameDeviceData::mcUTCA},
        {{"channel A time, over 2:3", 1, 3}, TFrameDeviceData::mcUTCA},
        {{"channel B time, before its colon", 2, 0}, TFrameDeviceData::mcUTCB},
        {{"channel B time, after 12:", 3, 0}, TFrameDeviceData::mcUTCB},
        {{"channel B time, over 30", 3, 2}, TFrameDeviceData::mcUTCB},
        {{"destination, at its start", 0, 0}, TFrameDeviceData::mcDestination},
        {{"destination, after its first digit", 1, 0}, TFrameDeviceData::mcDestination},
        {{"destination, at its end", 9, 0}, TFrameDeviceData::mcDestination},
        {{"destination, over 1000", 2, 4}, TFrameDeviceData::mcDestination},
        {{"destination, over its first two digits", 0, 2}, TFrameDeviceData::mcDestination},
        {{"destination, over its last two digits", 7, 2}, TFrameDeviceData::mcDestination},
    };
    const QString nul(QChar(0));
    QStringList withNuls = Table().Rows()[row]->Columns;
    withNuls[TFrameDeviceData::mcDestination] = nul + "1" + nul + "2";
    QStringList withSuperscript = Table().Rows()[row]->Columns;
    withSuperscript[TFrameDeviceData::mcUTCB] = u"1\u00B2:30"_qs;
    struct Paste {
        Place place;
        QString clipboard;
    };
    const Paste pastes[] = {
        {{{"a superscript pasted after the destination's first digit", 1, 0}, TFrameDeviceData::mcDestination},
         u"\u00B2"_qs},
        {{{"a NUL pasted after 12:", 3, 0}, TFrameDeviceData::mcUTCA}, nul},
        {{{"a row pasted whose destination holds NULs", 0, 0}, TFrameDeviceData::mcSlotA}, withNuls.join('\t')},
        {{{"a row pasted whose channel B time holds a superscript", 0, 0}, TFrameDeviceData::mcUTCA},
         withSuperscript.join('\t')},
    };
    TypeAndPasteRefused(places, pastes, kReadDelayMs, prepare, check);
    const Place placesAfterHistory[] = {
        {{"channel A time, at its end", 5, 0}, TFrameDeviceData::mcUTCA},
        {{"destination, after its first digit", 1, 0}, TFrameDeviceData::mcDestination},
    };
    const Paste pastesAfterHistory[] = {
        {{{"a NUL and digits pasted after the destination's first digit", 1, 0}, TFrameDeviceData::mcDestination},
         nul + "21"},
    };
    TypeAndPasteRefusedAfterUndoAndRedo(placesAfterHistory, pastesAfterHistory, kReadDelayMs, prepare, check);

    // A text set by code that holds NULs, which the cell would show and read as blanks.
    const Place destination{{"filled"}, TFrameDeviceData::mcDestination};
    prepare(destination);
    check(destination, [&] { Table().SetValue(TFrameDeviceData::mcDestination, row, nul + "1" + nul + "2"); });
}

// A cell set to the value it holds is no change: a row copied and pasted back as it is, or the
// payload type chosen again from its list, leaves the message as it was, a custom payload with its
// binary flag and fill bits, and an unset start time that an edit of the row would store as 24:60.
TEST_F(MessageTableTest, ACellSetToTheValueItHoldsLeavesTheMessageAsItWas)
{
    GiveMessage6ALongPayload();
    ASSERT_TRUE(ShowActive(page.get()));
    Show(0);
    const TMessage m6 = Device(0)->Message6[0];
    const QString messages = Device(0)->GetMessageSettings();
    // Each way from the messages as they were.
    const TDeviceData* device = Device(0);
    const auto lists = std::tuple(device->Message21, device->Message6, device->Message8, device->Message25);
    const auto afresh = [&] {
        std::tie(Device(0)->Message21, Device(0)->Message6, Device(0)->Message8, Device(0)->Message25) = lists;
        Show(0);
    };
    const struct {
        const char* what;
        int col;
        int row;
    } pastes[] = {
        {"message 6, in its channel A slot", TFrameDeviceData::mcSlotA, kRow6},
        {"message 6, in its destination", TFrameDeviceData::mcDestination, kRow6},
        {"message 21 with an unset start time", TFrameDeviceData::mcIntervalA, 1},
    };
    for (const auto& paste : pastes) {
        SCOPED_TRACE(paste.what);
        afresh();
        const QStringList texts = Table().Rows()[size_t(paste.row)]->Columns;
        CopyAndPaste(paste.col, paste.row);
        EXPECT_EQ(Table().Rows()[size_t(paste.row)]->Columns, texts);
        EXPECT_EQ(Device(0)->GetMessageSettings(), messages);
    }

    afresh();
    auto* type = Cell<QComboBox>(TFrameDeviceData::mcPayloadType, kRow6);
    ASSERT_NE(type, nullptr);
    ASSERT_EQ(type->currentText(), "Custom");
    ASSERT_TRUE(ChooseFromList(type, 0));
    EXPECT_EQ(QApplication::focusWidget(), type);
    EXPECT_EQ(Device(0)->GetMessageSettings(), messages);
    EXPECT_EQ(Device(0)->Message6[0].Payload, kLongPayload);
    EXPECT_TRUE(Device(0)->Message6[0].BinaryDataFlag);
    EXPECT_EQ(Device(0)->Message6[0].FillBits, 2);
    EXPECT_EQ(Device(0)->Message6[0], m6);
    EXPECT_EQ(Table().GetValue(TFrameDeviceData::mcPayload, kRow6), kLongPayload);
    EXPECT_TRUE(Table().GetVisible(TFrameDeviceData::mcPayloadEdit, kRow6));
}

// What does change still counts: a row pasted with one new text stores it and keeps the payload,
// and "Custom" chosen for a payload type the table does not know empties the payload and its flags.
TEST_F(MessageTableTest, ARealChangeByAPasteOrOfThePayloadTypeStillTakesEffect)
{
    GiveMessage6ALongPayload();
    TMessage m8 = Device(0)->Message8[0];
    m8.PayloadType = 3; // read from a file of a later table
    m8.Payload = QStringLiteral("5E@");
    m8.BinaryDataFlag = true;
    m8.FillBits = 2;
    Device(0)->ChangeMessage(8, 0, m8);
    ASSERT_TRUE(ShowActive(page.get()));
    Show(0);

    TMessage expected = Device(0)->Message6[0];
    expected.SlotIntervalA = 720;
    CopyAndPaste(TFrameDeviceData::mcSlotA, kRow6, [] {
        QStringList parts = QApplication::clipboard()->text().split('\t');
        ASSERT_EQ(parts.size(), TFrameDeviceData::kMessageColumns);
        parts[TFrameDeviceData::mcIntervalA] = QStringLiteral("720");
        QApplication::clipboard()->setText(parts.join('\t'));
    });
    EXPECT_EQ(Table().GetValue(TFrameDeviceData::mcIntervalA, kRow6), "720");
    EXPECT_EQ(Device(0)->Message6[0], expected);
    EXPECT_EQ(Device(0)->Message6[0].Payload, kLongPayload);

    // A payload type that names no entry of the list is no choice: the payload stays.
    CopyAndPaste(TFrameDeviceData::mcSlotA, kRow6, [] {
        QStringList parts = QApplication::clipboard()->text().split('\t');
        ASSERT_EQ(parts.size(), TFrameDeviceData::kMessageColumns);
        parts[TFrameDeviceData::mcPayloadType] = QStringLiteral("5");
        QApplication::clipboard()->setText(parts.join('\t'));
    });
    EXPECT_EQ(Cell<QComboBox>(TFrameDeviceData::mcPayloadType, kRow6)->currentIndex(), 0);
    EXPECT_EQ(Device(0)->Message6[0], expected);

    constexpr int row8 = 3;
    auto* type = Cell<QComboBox>(TFrameDeviceData::mcPayloadType, row8);
    ASSERT_NE(type, nullptr);
    ASSERT_EQ(type->currentIndex(), -1) << "no entry of the table's";
    ASSERT_FALSE(Table().GetVisible(TFrameDeviceData::mcPayload, row8));
    ASSERT_TRUE(ChooseFromList(type, 0));
    EXPECT_EQ(QApplication::focusWidget(), type);
    EXPECT_EQ(Device(0)->Message8[0].PayloadType, 0);
    EXPECT_EQ(Device(0)->Message8[0].Payload, "");
    EXPECT_FALSE(Device(0)->Message8[0].BinaryDataFlag);
    EXPECT_EQ(Device(0)->Message8[0].FillBits, 0);
    EXPECT_EQ(Table().GetValue(TFrameDeviceData::mcPayload, row8), "");
    EXPECT_TRUE(Table().GetVisible(TFrameDeviceData::mcPayload, row8));
    EXPECT_TRUE(Table().GetVisible(TFrameDeviceData::mcPayloadEdit, row8));
}

// A row copied and pasted over another message's row is one step of the cell it went into: an undo
// there, by key or from the cell's menu, gives back the whole message as it was, every field of it,
// and a redo pastes the row again. Before, an undo gave back the selected cell only, and Write sent
// the half-undone schedule.
TEST_F(MessageTableTest, ARowPastedIsUndoneAndRedoneWholeInTheMessage)
{
    TMessage m8 = Device(0)->Message8[0];
    m8.ScheduleMode = SM_FATDMA;
    m8.StartUTCHourA = 10;
    m8.StartUTCMinuteA = 30;
    m8.StartSlotA = 25;
    m8.SlotIntervalA = 2250;
    m8.StartUTCHourB = 11;
    m8.StartUTCMinuteB = 45;
    m8.StartSlotB = 300;
    m8.SlotIntervalB = 4500;
    Device(0)->ChangeMessage(8, 0, m8);
    ASSERT_TRUE(ShowActive(page.get()));
    Show(0);
    constexpr int row8 = 3;
    const TMessage m6 = Device(0)->Message6[0];
    const QStringList texts6 = Table().Rows()[kRow6]->Columns;
    const QString messages = Device(0)->GetMessageSettings();

    auto* source = Cell<QLineEdit>(TFrameDeviceData::mcSlotA, row8);
    QTest::mouseClick(source, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), source);
    QTest::keyClick(source, Qt::Key_C, Qt::ControlModifier); // no text selected: the whole row
    Settle();
    auto* target = Cell<QLineEdit>(TFrameDeviceData::mcIntervalB, kRow6);
    QTest::mouseClick(target, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), target);
    QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
    Settle();
    const TMessage pasted = Device(0)->Message6[0];
    const QStringList pastedTexts = Table().Rows()[kRow6]->Columns;
    EXPECT_EQ(pasted.ScheduleMode, SM_FATDMA);
    EXPECT_EQ(pasted.StartUTCHourA, 10);
    EXPECT_EQ(pasted.StartSlotA, 25);
    EXPECT_EQ(pasted.SlotIntervalA, 2250);
    EXPECT_EQ(pasted.StartUTCMinuteB, 45);
    EXPECT_EQ(pasted.SlotIntervalB, 4500);
    EXPECT_EQ(pasted.DestinationMMSI, 0u) << "the hidden destination of message 8 comes with its row";
    EXPECT_EQ(pasted.Payload, m6.Payload);

    for (const bool menu : {false, true}) {
        SCOPED_TRACE(menu ? "from the cell's menu" : "by key");
        if (menu)
            ASSERT_TRUE(ChooseFromContextMenu(target, emUndo));
        else
            QTest::keyClick(target, Qt::Key_Z, Qt::ControlModifier);
        Settle();
        EXPECT_EQ(Device(0)->Message6[0], m6);
        EXPECT_EQ(Device(0)->GetMessageSettings(), messages);
        EXPECT_EQ(Table().Rows()[kRow6]->Columns, texts6);
        EXPECT_EQ(Cell<QComboBox>(TFrameDeviceData::mcAccess, kRow6)->currentIndex(), 0);
        EXPECT_EQ(Cell<QLineEdit>(TFrameDeviceData::mcUTCA, kRow6)->displayText(), "24:00");

        if (menu)
            ASSERT_TRUE(ChooseFromContextMenu(target, emRedo));
        else
            QTest::keyClick(target, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        Settle();
        EXPECT_EQ(Device(0)->Message6[0], pasted);
        EXPECT_EQ(Table().Rows()[kRow6]->Columns, pastedTexts);
        EXPECT_EQ(Device(0)->Message8[0], m8);
        EXPECT_EQ(QApplication::focusWidget(), target);
    }
}

TEST_F(MessageTableTest, AScheduleErrorMarksItsCellRed)
{
    Show(0);
    Type(TFrameDeviceData::mcIntervalB, 3, "7");
    bool found = false;
    for (const TErrorEntry& e : errors->Errors())
        found = found || e.MetaData == "DeviceData;0,Interval,3,8,0,1";
    EXPECT_TRUE(found);
    EXPECT_EQ(Table().GetControl(TFrameDeviceData::mcIntervalB, 3)->palette().color(QPalette::Base), QColor(Qt::red));
    EXPECT_NE(Table().GetControl(TFrameDeviceData::mcIntervalA, 3)->palette().color(QPalette::Base), QColor(Qt::red));
    Type(TFrameDeviceData::mcIntervalB, 3, "360");
    EXPECT_NE(Table().GetControl(TFrameDeviceData::mcIntervalB, 3)->palette().color(QPalette::Base), QColor(Qt::red));
}

TEST_F(MessageTableTest, AddAppendsTheChosenKindUpToEightPerList)
{
    Show(0);
    Choose(page->boxAtoNMessages, 2); // 25, addressed
    page->btnMessageAdd->click();
    ASSERT_EQ(Device(0)->Message25.size(), 3);
    EXPECT_TRUE(Device(0)->Message25[2].Addressed);
    EXPECT_EQ(Device(0)->Message25[2], [] {
        TMessage m = TDeviceData::DefaultMessage(false);
        m.Addressed = true;
        return m;
    }());
    EXPECT_EQ(Column(TFrameDeviceData::mcMsg), "21 21 6 8 25 25 25");
    Choose(page->boxAtoNMessages, 1);
    for (int i = 0; i < 9; ++i)
        page->btnMessageAdd->click();
    EXPECT_EQ(Device(0)->Message8.size(), 8) << "a full list refuses silently";
}

TEST_F(MessageTableTest, RemovingTheSelectedLastRowByItsOwnButtonSelectsTheNewLastRow)
{
    ASSERT_TRUE(ShowActive(page.get()));
    Show(0);
    Press(TFrameDeviceData::mcRemove, 5);
    ServeFor(20); // the button is freed later, not inside its click
    EXPECT_EQ(Device(0)->Message25.size(), 1);
    EXPECT_TRUE(Device(0)->Message25[0].Addressed);
    ASSERT_EQ(Rows(), 5);
    EXPECT_EQ(Table().SelectedRow(), 4);
    EXPECT_EQ(Table().SelectedColumn(), TFrameDeviceData::mcRemove);
    Press(TFrameDeviceData::mcRemove, 2);
    ServeFor(20);
    EXPECT_TRUE(Device(0)->Message6.isEmpty());
    EXPECT_EQ(Column(TFrameDeviceData::mcMsg), "21 21 8 25");
    EXPECT_EQ(Table().SelectedRow(), 2);
}

TEST_F(MessageTableTest, TheWizardEditsTheRowsMessageWhichIsStoredOnlyOnOk)
{
    ASSERT_TRUE(ShowActive(page.get()));
    Show(0);
    const TMessage stored = Device(0)->Message8[0];
    TMessage opened;
    TMessage edited;
    int answer = QDialog::Rejected;
    page->ShowModal = [&](QDialog& LDialog) {
        auto* wizard = dynamic_cast<TFormAtoNScheduleWizard*>(&LDialog);
        if (!wizard)
            return int(QDialog::Rejected);
        opened = wizard->MessageData();
        TMessage m = opened;
        m.SlotIntervalA = 720;
        m.StartSlotB = 44;
        wizard->SetMessageData(m);
        edited = wizard->MessageData();
        return answer;
    };
    Press(TFrameDeviceData::mcWizard, 3);
    EXPECT_EQ(opened, stored);
    EXPECT_EQ(Device(0)->Message8[0], stored) << "Cancel stores nothing";

    answer = QDialog::Accepted;
    Press(TFrameDeviceData::mcWizard, 3); // Ok rebuilds the table while the button's click runs
    ServeFor(20);
    EXPECT_EQ(Device(0)->Message8[0], edited);
    EXPECT_EQ(edited.StartSlotB, 44);
    EXPECT_EQ(Table().GetValue(TFrameDeviceData::mcSlotB, 3), "44");
}

TEST_F(MessageTableTest, ThePayloadEditorOpensWithTheMessagesLimitAndTheLastTab)
{
    ASSERT_TRUE(ShowActive(page.get()));
    Show(0);
    page->SetPayloadEditTab(1);
    QString title;
    int tab = -1;
    int limit = -1;
    TMessage opened;
    int answer = QDialog::Rejected;
    page->ShowModal = [&](QDialog& LDialog) {
        auto* editor = dynamic_cast<TFormPayloadEdit*>(&LDialog);
        if (!editor)
            return int(QDialog::Rejected);
        title = editor->windowTitle();
        tab = editor->FramePayloadEdit()->tabMain()->currentIndex();
        limit = editor->MaxBinaryLen();
        opened = editor->MessageData();
        editor->FramePayloadEdit()->tabMain()->setCurrentIndex(0);
        TMessage m = opened;
        m.Payload = QStringLiteral("H@");
        m.FillBits = 0;
        editor->SetMessageData(m);
        return answer;
    };
    const TMessage stored = Device(0)->Message8[0];
    Press(TFrameDeviceData::mcPayloadEdit, 3); // message 8, empty custom payload
    EXPECT_EQ(title, "Edit Payload");
    EXPECT_EQ(tab, 1);
    EXPECT_EQ(limit, 294);
    EXPECT_EQ(opened.Payload, stored.Payload);
    EXPECT_EQ(Device(0)->Message8[0], stored) << "Cancel stores nothing";
    EXPECT_EQ(page->PayloadEditTab(), 1);

    Press(TFrameDeviceData::mcPayloadEdit, 4); // message 25, addressed
    EXPECT_EQ(limit, 96);

    answer = QDialog::Accepted;
    Press(TFrameDeviceData::mcPayloadEdit, 2);
    ServeFor(20);
    EXPECT_EQ(Device(0)->Message6[0].Payload, "H@");
    EXPECT_EQ(Table().GetValue(TFrameDeviceData::mcPayload, 2), "H@");
    EXPECT_EQ(page->PayloadEditTab(), 0) << "the tab the user left it on";
}

TEST_F(MessageTableTest, TheDialogsOpenModallyOverThePage)
{
    ASSERT_TRUE(ShowActive(page.get()));
    Show(0);
    const TMessage stored = Device(0)->Message8[0];
    for (int column : {int(TFrameDeviceData::mcWizard), int(TFrameDeviceData::mcPayloadEdit)}) {
        TNextDialog cancel(TNextDialog::Reject);
        Press(column, 3);
        EXPECT_TRUE(cancel.Answered()) << column;
    }
    EXPECT_EQ(Device(0)->Message8[0], stored);
}

TEST_F(MessageTableTest, PayloadLimitsFollowTheMessage)
{
    TMessage m;
    EXPECT_EQ(TFrameDeviceData::PayloadBitLimit(6, m), 294);
    EXPECT_EQ(TFrameDeviceData::PayloadBitLimit(8, m), 294);
    m.BinaryDataFlag = true;
    EXPECT_EQ(TFrameDeviceData::PayloadBitLimit(6, m), 978);
    EXPECT_EQ(TFrameDeviceData::PayloadBitLimit(25, m), 128);
    m.Addressed = true;
    EXPECT_EQ(TFrameDeviceData::PayloadBitLimit(25, m), 96);
    EXPECT_EQ(TFrameDeviceData::PayloadBitLimit(21, m), 0);
}

} // namespace
