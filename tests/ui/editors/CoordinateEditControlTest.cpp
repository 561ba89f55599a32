#include "ui/editors/CoordinateEdit.h"

#include "tests/support/QtPrinters.h"
#include "tests/support/WindowHelpers.h"
#include "ui/controls/EditGuard.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>

namespace {

constexpr int kShortDelayMs = 20;
// How long Settle waits for its timer: a limit for a hang, which no busy machine reaches.
constexpr int kSettleLimitMs = 30000;

TEST(CoordinateEditControlRead, TakesEveryFormOfItsKindWithinRange)
{
    const struct {
        QString text;
        E_CoordType type;
        bool ok;
        double value;
        E_CoordFormat format;
    } cases[] = {
        {"53.5000000", CT_Latitude, true, 53.5, CF_Degree},
        {"33°51.4080S", CT_Latitude, true, -33.8568, CF_DegMin},
        {"15112.5580,E", CT_Longitude, true, 151.2093, CF_NMEA},
        {"-4950000", CT_Longitude, true, -8.25, CF_Min600000},
        {"-180.0", CT_Longitude, true, -180, CF_Degree},
        {"90.0", CT_Latitude, true, 90, CF_Degree},
        {"90.0000001", CT_Latitude, false, 0, CF_DegMin},   // beyond the pole
        {"100.0", CT_Latitude, false, 0, CF_DegMin},
        {"181.0", CT_Longitude, false, 0, CF_DegMin},
        {"361.0000000", CT_Longitude, false, 0, CF_DegMin}, // the value for "none"
        {"9100°00.0000N", CT_Latitude, false, 0, CF_DegMin},
        {"53°30.0000N", CT_Longitude, false, 0, CF_DegMin}, // a latitude's letter
        {"abc", CT_Latitude, false, 0, CF_DegMin},
        {"", CT_Latitude, false, 0, CF_DegMin},
        {"inf.", CT_Longitude, false, 0, CF_DegMin},
    };
    for (const auto& c : cases) {
        double value = 7;
        E_CoordFormat format = CF_DegMin;
        EXPECT_EQ(TCoordinateEditControl::ReadCoord(c.text, c.type, value, format), c.ok) << c.text.toStdString();
        if (c.ok) {
            EXPECT_NEAR(value, c.value, 1.0 / 600000) << c.text.toStdString();
        } else {
            EXPECT_EQ(value, 7) << c.text.toStdString();
        }
        EXPECT_EQ(format, c.format) << c.text.toStdString();
    }
}

class CoordinateEditControlTest : public testing::Test {
protected:
    void SetUp() override
    {
        FEdit = std::make_unique<TCoordinateEditControl>();
        FEdit->SetReadDelay(kShortDelayMs);
        FEdit->OnChanged = [this](QObject* sender) {
            EXPECT_EQ(sender, FEdit.get());
            ++FChanges;
            FReported = FEdit->Coord();
        };
        FEdit->OnUnreadable = [this](QObject* sender) {
            EXPECT_EQ(sender, FEdit.get());
            EXPECT_TRUE(FEdit->Invalid());
            ++FUnreadable;
        };
    }

    // The unreadable reports since the last call.
    int Unreadable() { return std::exchange(FUnreadable, 0); }

    // Waits for the read after the last change of the text; returns the reports it brought. A timer
    // started now for twice the pause comes due after the read's, coarse slack and all, and Qt runs
    // due timers in the order they come due: once it has fired, the read has had its chance.
    int Settle()
    {
        QObject marker;
        bool passed = false;
        QTimer::singleShot(2 * FEdit->ReadDelay(), Qt::PreciseTimer, &marker, [&passed] { passed = true; });
        EXPECT_TRUE(QTest::qWaitFor([&passed] { return passed; }, kSettleLimitMs));
        const int n = FChanges;
        FChanges = 0;
        return n;
    }

    void Type(const QString& text)
    {
        FEdit->fldCoord()->selectAll();
        QTest::keyClicks(FEdit->fldCoord(), text);
    }

    QLineEdit* Field() const { return FEdit->fldCoord(); }

    std::unique_ptr<TCoordinateEditControl> FEdit;
    int FChanges = 0;
    int FUnreadable = 0;
    double FReported = 0;
};

TEST_F(CoordinateEditControlTest, StartsAsALongitudeInDegrees)
{
    EXPECT_EQ(FEdit->ReadDelay(), kShortDelayMs);
    EXPECT_EQ(TCoordinateEditControl().ReadDelay(), TCoordinateEditControl::kReadDelayMs);
    EXPECT_EQ(FEdit->CoordType(), CT_Longitude);
    EXPECT_EQ(FEdit->CoordFormat(), CF_Degree);
    EXPECT_EQ(FEdit->Coord(), 0);
    EXPECT_EQ(Field()->text(), "0.0000000");
    EXPECT_EQ(FEdit->lblFormat()->text(), "Degree");
    // At least its 78 pixels, and wide enough that the widest position shows whole in this font.
    EXPECT_GE(Field()->width(), 78);
    EXPECT_GE(Field()->width(), Field()->fontMetrics().horizontalAdvance("-179°59.9999W"));
}

TEST_F(CoordinateEditControlTest, FourClicksOnTheLabelComeBackUnchanged)
{
    FEdit->SetCoordType(CT_Latitude);
    FEdit->SetCoord(-33.8568);
    Settle();
    const QStringList labels = {"Deg. Min.", "NMEA", "Min 600..", "Degree"};
    const QStringList texts = {"33°51.4080S", "3351.4080,S", "-20314080", "-33.8568000"};
    for (int i = 0; i < 4; ++i) {
        QTest::mouseClick(FEdit->lblFormat(), Qt::LeftButton);
        EXPECT_EQ(FEdit->lblFormat()->text(), labels[i]);
        EXPECT_EQ(Field()->text(), texts[i]);
    }
    EXPECT_EQ(FEdit->CoordFormat(), CF_Degree);
    EXPECT_EQ(FEdit->Coord(), -33.8568);
}

// The format changes what is shown, never the value: the new text is not read back (it would
// round the value to the new format) and nothing is reported.
TEST_F(CoordinateEditControlTest, AFormatClickRewritesTheTextOnly)
{
    FEdit->SetCoordType(CT_Latitude);
    FEdit->SetCoordFormat(CF_Min600000);
    FEdit->SetCoord(53.123456789);
    Settle();
    const double value = FEdit->Coord();
    for (const char* text : {"53.1234567", "53°07.4074N", "5307.4074,N", "31874074"}) {
        QTest::mouseClick(FEdit->lblFormat(), Qt::LeftButton);
        EXPECT_EQ(Field()->text(), text);
        EXPECT_EQ(Settle(), 0) << text;
        EXPECT_EQ(FEdit->Coord(), value) << text;
    }

    // Text typed and not yet read is read first, in its own form, then shown in the next one.
    Type("10.5");
    QTest::mouseClick(FEdit->lblFormat(), Qt::LeftButton);
    EXPECT_EQ(FChanges, 1);
    EXPECT_DOUBLE_EQ(FReported, 10.5);
    EXPECT_EQ(FEdit->CoordFormat(), CF_DegMin);
    EXPECT_EQ(Field()->text(), "10°30.0000N");
    EXPECT_EQ(Settle(), 1);

    // Text that cannot be read stays for the user to mend; the format stays with it.
    Type("53°31.5N");
    QTest::mouseClick(FEdit->lblFormat(), Qt::LeftButton);
    EXPECT_EQ(Unreadable(), 1);
    EXPECT_EQ(Field()->text(), "53°31.5N");
    EXPECT_EQ(FEdit->CoordFormat(), CF_DegMin);
    EXPECT_EQ(FEdit->lblFormat()->text(), "Deg. Min.");
    EXPECT_EQ(Settle(), 0);
}

TEST_F(CoordinateEditControlTest, TypedTextSwitchesToItsFormatAfterThePause)
{
    FEdit->show();
    Type("5330.0000,N");
    EXPECT_EQ(FChanges, 0); // not before the pause
    FEdit->SetCoordType(CT_Latitude);
    EXPECT_EQ(Settle(), 1);
    EXPECT_EQ(FEdit->CoordFormat(), CF_NMEA);
    EXPECT_EQ(FEdit->lblFormat()->text(), "NMEA");
    EXPECT_DOUBLE_EQ(FReported, 53.5);
    EXPECT_EQ(Field()->text(), "5330.0000,N"); // the text is not rewritten
    EXPECT_FALSE(FEdit->Invalid());
}

TEST_F(CoordinateEditControlTest, SettingTheValueTwiceReportsOnceForTheLastText)
{
    FEdit->SetCoord(8.25);
    FEdit->SetCoord(-8.25);
    EXPECT_EQ(Settle(), 1);
    EXPECT_DOUBLE_EQ(FReported, -8.25);
}

// A coordinate the program sets ends the field's history, also when the field shows its text already;
// the same coordinate shown again in a refresh of its page keeps it.
TEST_F(CoordinateEditControlTest, ACoordinateSetEndsTheHistoryARefreshKeepsIt)
{
    TEditGuard::Install(); // as the main window does
    ASSERT_TRUE(ShowActive(FEdit.get()));
    const QKeyCombination undo(Qt::ControlModifier, Qt::Key_Z);
    for (const bool refresh : {true, false}) {
        SCOPED_TRACE(refresh ? "shown again in a refresh" : "set");
        FEdit->SetCoord(8.25);
        Settle();
        Field()->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&] { return Field()->hasFocus(); }));
        PressKeys({Qt::Key_End, Qt::Key_Backspace}, 0);
        TypeAtPace("0", 0);
        ASSERT_EQ(Field()->text(), "8.2500000");
        Settle();
        {
            const TEditGuard::TRefresh shownAgain(refresh);
            FEdit->SetCoord(8.25);
        }
        PressKeys({undo}, 0);
        EXPECT_EQ(Field()->text(), refresh ? "8.250000" : "8.2500000");
        EXPECT_EQ(QApplication::focusWidget(), Field());
    }
}

TEST_F(CoordinateEditControlTest, UnreadableOrOutOfRangeTextTurnsRedAndIsReportedAsUnreadable)
{
    FEdit->show();
    FEdit->SetCoord(12.5);
    Settle();
    const QPalette::ColorRole base = QPalette::Base;
    const QColor normal = Field()->palette().color(base);

    for (const QString text : {"361.0", "181.5", "-216600000", "12°3O.0000E", "x"}) {
        Type(text);
        EXPECT_EQ(Settle(), 0) << text.toStdString();
        EXPECT_EQ(Unreadable(), 1) << text.toStdString();
        EXPECT_TRUE(FEdit->Invalid()) << text.toStdString();
        EXPECT_NE(Field()->palette().color(base), normal);
        EXPECT_EQ(FEdit->Coord(), 12.5) << text.toStdString();
        EXPECT_EQ(FEdit->CoordFormat(), CF_Degree);
    }

    Type("12.75");
    EXPECT_EQ(Settle(), 1);
    EXPECT_EQ(Unreadable(), 0);
    EXPECT_FALSE(FEdit->Invalid());
    EXPECT_EQ(Field()->palette().color(base), normal);
    EXPECT_DOUBLE_EQ(FReported, 12.75);

    // A latitude is held to ±90.
    FEdit->SetCoordType(CT_Latitude);
    Type("91.0");
    EXPECT_EQ(Settle(), 0);
    EXPECT_TRUE(FEdit->Invalid());
    EXPECT_DOUBLE_EQ(FEdit->Coord(), 12.75);

    // Showing a value again clears the mark.
    FEdit->SetCoord(45);
    EXPECT_FALSE(FEdit->Invalid());
    EXPECT_EQ(Settle(), 1);
}

TEST_F(CoordinateEditControlTest, AStoredInvalidValueIsShownButNotEchoed)
{
    FEdit->SetCoord(TCoordinateEdit::kInvalidCoord);
    EXPECT_EQ(Field()->text(), "361.0000000");
    EXPECT_EQ(Settle(), 0);
    EXPECT_EQ(Unreadable(), 1);
    EXPECT_TRUE(FEdit->Invalid());
    // Shown again, the same text stays as unreadable as it was.
    FEdit->SetCoord(TCoordinateEdit::kInvalidCoord);
    EXPECT_TRUE(FEdit->Invalid());
}

TEST_F(CoordinateEditControlTest, DisabledOrReadOnly)
{
    FEdit->show();
    FEdit->SetEnabled(false);
    EXPECT_FALSE(FEdit->Enabled());
    EXPECT_FALSE(Field()->isEnabled());
    EXPECT_FALSE(FEdit->lblFormat()->isEnabled());
    QTest::mouseClick(FEdit->lblFormat(), Qt::LeftButton);
    EXPECT_EQ(FEdit->CoordFormat(), CF_Degree);

    FEdit->SetEnabled(true);
    FEdit->SetReadOnly(true);
    EXPECT_TRUE(Field()->isReadOnly());
    EXPECT_TRUE(FEdit->ReadOnly());
    QTest::mouseClick(FEdit->lblFormat(), Qt::LeftButton); // still shows the other forms
    EXPECT_EQ(FEdit->CoordFormat(), CF_DegMin);
}

} // namespace
