// The stored forms of a station: the device string and the message string, alone and in an INI file.
#include "core/CoordinateEdit.h"
#include "core/DeviceData.h"
#include "core/Settings.h"

#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Field separator of the device string, the left double quotation mark; a name may hold it too,
// which the name tests exercise.
const QChar kSep(0x201C);

QString Join(const QStringList& fields)
{
    return fields.join(kSep);
}

// Index map as these tests use it: 0 device type, 1 MMSI, 2 name, 3 TypeOfAtoN, 4
// SyncLostBehaviour, 5 latitude, 6 longitude, 7 PosAccurancy, 8 OffPositionBehaviour, 9
// OffPositionThreshold, 10 to 13 Dimension, 14 TypeOfEPFS, 15 and 16 RX channels, 17 and 18 TX
// channels, 19 AddressedMMSI, 20 AcknowledgeMsg7, 21 FunctionType, 22 virtual flag, 23 AtoNStatus,
// 24 DirectionOfImpact.
QStringList NewDeviceFields()
{
    return {"1", "0", "New AtoN", "0", "1", TCoordinateEdit::CoordToStr(0, CT_Latitude, CF_DegMin),
            TCoordinateEdit::CoordToStr(0, CT_Longitude, CF_DegMin), "0", "1", "50", "5", "5", "1", "1", "0",
            "2087", "2088", "2087", "2088", "210000001", "0", "STD", "1", "0", "0"};
}

// The fields of a device string whose name takes up 20 pieces, the first empty: the pieces from
// the second on read as TypeOfAtoN up to FunctionType ("D").
QStringList NameOfTwentyPieces()
{
    // Preceded by device type and MMSI, these 20 pieces fill fields 2 to 21 exactly: 19 pieces
    // after the empty name cover fields 3 to 21.
    return {"", "0", "1", "0", "°", "0", "1", "50", "5", "5", "1", "1", "0", "2087", "2088", "2087", "2088", "0", "0", "D"};
}

// Builds a message that is not a message 21 entry from DefaultMessage(false); DefaultMessage(true)
// is what a default message 21 entry equals, as a later test checks.
TMessage Msg(TScheduleMode mode, int32_t startSlotA, const QString& payload, uint8_t fillBits = 0, bool addressed = false)
{
    TMessage m = TDeviceData::DefaultMessage(false);
    m.ScheduleMode = mode;
    m.StartSlotA = startSlotA;
    m.Payload = payload;
    m.FillBits = fillBits;
    m.Addressed = addressed;
    // The binary flag follows the payload: set when there is one, clear for an empty payload.
    m.BinaryDataFlag = !payload.isEmpty();
    return m;
}

// Equal device strings, real-AtoN flags and all four message lists count as the same station
// model.
void ExpectSameModel(const TDeviceData& a, const TDeviceData& b)
{
    EXPECT_EQ(a.GetSettings(), b.GetSettings());
    EXPECT_EQ(a.RealAtoN(), b.RealAtoN());
    // MessageList maps a message id to its list; only 6, 8, 21 and 25 are used by these tests.
    for (int id : {6, 8, 21, 25})
        EXPECT_EQ(*a.MessageList(id), *b.MessageList(id)) << "message " << id;
}

// The AIS channel of every message, in the order of the message string.
QList<int32_t> Channels(const TDeviceData& d)
{
    // The order is 6, 8, 21, 25, each list front to back, which the expected channel lists in
    // later tests follow.
    QList<int32_t> channels;
    for (int id : {6, 8, 21, 25})
        for (const TMessage& m : *d.MessageList(id))
            channels.append(m.AISChannel);
    return channels;
}

// A real AtoN whose messages use the channels 1, 2 and 3.
void UseEveryChannel(TDeviceData& d)
{
    // Virtual flag 0 gives a station two message 21 entries, as the flag test shows, so
    // Message21[1] below exists.
    d.SetVirtualFlag(0);
    d.AddMessage(6, Msg(SM_FATDMA, 1, "5Ph;<K", 2, true));
    d.AddMessage(8, Msg(SM_RATDMA, 2, "AB"));
    d.AddMessage(8, Msg(SM_RATDMA, 3, "CD"));
    d.AddMessage(25, Msg(SM_FATDMA, 4, "EF"));
    // Channels are set after the messages exist; GetChannelSettings lists them as id, index,
    // channel in the order 6, 8, 21, 25.
    d.Message6[0].AISChannel = 3;
    d.Message8[0].AISChannel = 2;
    d.Message8[1].AISChannel = 1;
    d.Message21[0].AISChannel = 1;
    d.Message21[1].AISChannel = 3;
    d.Message25[0].AISChannel = 3;
}

// Reads the stations of section "Main" the way the main window does: "AtoN" + i until an empty value.
std::vector<std::unique_ptr<TDeviceData>> LoadStations(TSettings& settings)
{
    std::vector<std::unique_ptr<TDeviceData>> devices;
    for (int i = 0;; ++i) {
        const QString value = settings.GetSetting("Main", QString("AtoN%1").arg(i));
        // The first empty value ends the list, so a gap in the AtoN numbers hides every station
        // after it.
        if (value.isEmpty())
            break;
        auto device = std::make_unique<TDeviceData>();
        // A device string that does not read is skipped without ending the loop; i still advances,
        // so later keys keep their numbers.
        if (!device->SetSettings(value, i))
            continue;
        // Message and channel strings are applied after SetSettings, which settles the virtual
        // flag and so how many message 21 entries exist for them to fill.
        device->SetMessageSettings(settings.GetSetting("Main", QString("AtoN%1_Message").arg(i)));
        device->SetChannelSettings(settings.GetSetting("Main", QString("AtoN%1_Channel").arg(i)));
        devices.push_back(std::move(device));
    }
    return devices;
}

// Observer attached to TSettings around a Save; saveSettings writes each station's three strings
// under AtoN<i>, AtoN<i>_Message and AtoN<i>_Channel in section Main.
struct TStationWriter : ISettings {
    void SettingsLoaded() override {}
    void loadFinished() override {}
    void saveSettings() override
    {
        // One GetInstance matched by one ReleaseInstance at the end, the pairing these tests keep
        // for every use of the shared settings.
        TSettings* settings = TSettings::GetInstance();
        for (std::size_t i = 0; i < devices->size(); ++i) {
            settings->SetSetting("Main", QString("AtoN%1").arg(i), (*devices)[i]->GetSettings());
            settings->SetSetting("Main", QString("AtoN%1_Message").arg(i), (*devices)[i]->GetMessageSettings());
            settings->SetSetting("Main", QString("AtoN%1_Channel").arg(i), (*devices)[i]->GetChannelSettings());
        }
        TSettings::ReleaseInstance();
    }
    // Borrowed from the caller, who must keep the vector alive while Save runs.
    const std::vector<std::unique_ptr<TDeviceData>>* devices = nullptr;
};

// Saves the stations into a settings file as the main window does.
bool SaveStations(const std::vector<std::unique_ptr<TDeviceData>>& devices, const QString& path)
{
    TStationWriter writer;
    writer.devices = &devices;
    TSettings* settings = TSettings::GetInstance();
    settings->Attach(&writer);
    // The writer is removed and the instance released whether or not the save succeeded.
    const bool saved = settings->Save(path);
    settings->Remove(&writer);
    TSettings::ReleaseInstance();
    return saved;
}

} // namespace

TEST(DeviceSettingsString, NewStationWritesTheDefaultFields)
{
    TDeviceData d;
    // A station built with no input writes the 25 default fields in the order of NewDeviceFields.
    EXPECT_EQ(d.GetSettings(), Join(NewDeviceFields()));
    // One message 21 entry, with RATDMA and -1 in all eight time and slot fields, no payload and
    // zero flags: 16 comma-separated fields.
    EXPECT_EQ(d.GetMessageSettings(), "21,RATDMA,-1,-1,-1,-1,-1,-1,-1,-1,0,Custom,,0,0,0");
}

TEST(DeviceSettingsString, ReadsEveryFieldAndRoundTrips)
{
    const QStringList fields = {"3", "992111115", "BUOY 7", "21", "0", "53°30.1234S", "7°05.5000W", "1", "0", "75",
                                "12", "8", "4", "3", "7", "1060", "2001", "2087", "2088", "211234567", "1", "RIS25", "2",
                                "4", "123"};
    TDeviceData d;
    // Index 0 makes the station the real AtoN, as the next test shows; field 22 = 2 then gives one
    // message 21 entry.
    ASSERT_TRUE(d.SetSettings(Join(fields), 0));
    EXPECT_EQ(d.DeviceType, ChildAtoN);
    EXPECT_EQ(d.MMSI, 992111115u);
    EXPECT_EQ(d.Name, "BUOY 7");
    EXPECT_EQ(d.TypeOfAtoN, 21);
    EXPECT_FALSE(d.SyncLostBehaviour);
    // 53°30.1234S reads as -(53 + 30.1234/60) = -(53 + 0.5020567) = -53.5020567; S and W give the
    // minus sign.
    EXPECT_NEAR(d.Latitude, -(53 + 30.1234 / 60), 1e-9);
    EXPECT_NEAR(d.Longitude, -(7 + 5.5 / 60), 1e-9);
    EXPECT_EQ(d.PosAccurancy, 1);
    EXPECT_EQ(d.OffPositionBehaviour, 0);
    EXPECT_EQ(d.OffPositionThreshold, 75);
    EXPECT_EQ(d.Dimension, (std::array<int32_t, 4>{12, 8, 4, 3}));
    EXPECT_EQ(d.TypeOfEPFS, 7);
    EXPECT_EQ(d.RXChannel1, 1060);
    EXPECT_EQ(d.RXChannel2, 2001);
    EXPECT_EQ(d.TXChannel1, 2087);
    EXPECT_EQ(d.TXChannel2, 2088);
    EXPECT_EQ(d.AddressedMMSI, 211234567u);
    EXPECT_TRUE(d.AcknowledgeMsg7);
    EXPECT_EQ(d.FunctionType, FT_RIS25);
    EXPECT_EQ(d.VirtualFlag(), 2);
    EXPECT_EQ(d.Message21.size(), 1);
    EXPECT_TRUE(d.RealAtoN());
    EXPECT_EQ(d.AtoNStatus, 4);
    EXPECT_EQ(d.DirectionOfImpact, 123);
    // Writing gives back the very text read, coordinates included, so every field survives a round
    // trip.
    EXPECT_EQ(d.GetSettings(), Join(fields));
}

TEST(DeviceSettingsString, IndexDecidesTheRealAtoNAndField23TheVirtualFlag)
{
    QStringList real = NewDeviceFields();
    real[22] = "0";
    // Rows: index, text of field 22, expected real flag, virtual flag and message 21 entries; flag
    // 0 gives two entries, 1 or 2 one, and only index 0 gives the real AtoN.
    for (const auto& [index, flagText, realAtoN, flag, entries21] :
         {std::tuple{0, "0", true, 0, 2}, {0, "1", true, 1, 1}, {3, "0", false, 0, 2}, {3, "2", false, 2, 1}}) {
        QStringList f = NewDeviceFields();
        f[22] = flagText;
        TDeviceData d;
        ASSERT_TRUE(d.SetSettings(Join(f), index));
        EXPECT_EQ(d.RealAtoN(), realAtoN) << index << flagText;
        EXPECT_EQ(d.VirtualFlag(), flag) << index << flagText;
        EXPECT_EQ(d.Message21.size(), entries21) << index << flagText;
    }
}

TEST(DeviceSettingsString, TwentyFourFieldsKeepTheDirectionOfImpact)
{
    TDeviceData d;
    d.DirectionOfImpact = 77;
    QStringList f = NewDeviceFields();
    // Dropping field 24 leaves 24 fields; the read still succeeds and DirectionOfImpact keeps the
    // 77 set before.
    f.removeLast();
    EXPECT_TRUE(d.SetSettings(Join(f), 1));
    EXPECT_EQ(d.DirectionOfImpact, 77);

    // A 25th field that is not a number, or too large, is ignored instead of failing the read, and
    // leaves the old value.
    f << "not a number";
    EXPECT_TRUE(d.SetSettings(Join(f), 1));
    EXPECT_EQ(d.DirectionOfImpact, 77);
    f.last() = "70000"; // beyond the field
    EXPECT_TRUE(d.SetSettings(Join(f), 1));
    EXPECT_EQ(d.DirectionOfImpact, 77);

    f.removeLast();
    f.removeLast();
    EXPECT_FALSE(d.SetSettings(Join(f), 1)); // 23 fields
}

TEST(DeviceSettingsString, FailedFieldStopsTheReadingAfterTheFieldsBeforeIt)
{
    QStringList f = NewDeviceFields();
    f[0] = "2";
    f[1] = "992000001";
    f[2] = "FIRST PART";
    // Field 3 (TypeOfAtoN) fails; fields 0 to 2 before it are already stored, while field 9 ("99")
    // after it is never reached, leaving the default threshold of 50.
    f[3] = "x";
    f[9] = "99";
    TDeviceData d;
    EXPECT_FALSE(d.SetSettings(Join(f), 1));
    EXPECT_EQ(d.DeviceType, ParentAtoN);
    EXPECT_EQ(d.MMSI, 992000001u);
    EXPECT_EQ(d.Name, "FIRST PART");
    EXPECT_EQ(d.OffPositionThreshold, 50);
}

TEST(DeviceSettingsString, ValuesThatChooseFromAListAreRangeChecked)
{
    struct TCase {
        int field;
        const char* text;
        bool read;
    };
    // Rows: field, text, whether SetSettings succeeds. Device type takes 0 to 4; MMSI and
    // AddressedMMSI are unsigned with no negatives; TypeOfAtoN takes up to 31, TypeOfEPFS up to
    // 15; field 22 refuses 3 and 255, AtoNStatus takes up to 255; fields 9 and 10 hold signed
    // 32-bit values; the channel fields refuse the values listed.
    const TCase cases[] = {
        {0, "4", true},   {0, "5", false},      {0, "-1", false},     {0, "99999999999999999999", false},
        {1, "-5", false}, {1, "18446744073709551615", true},          {1, "18446744073709551616", false},
        {3, "31", true},  {3, "32", false},     {7, "2", false},      {8, "300", true}, // off-position: 1
        {14, "15", true}, {14, "16", false},    {15, "9999", false},  {16, "0", false},
        {17, "1028", true}, {18, "1029", false}, {19, "-1", false},   {22, "3", false},
        {22, "255", false}, {23, "255", true},  {23, "256", false},   {9, "2147483648", false},
        {10, "-2147483648", true},
    };
    for (const TCase& c : cases) {
        QStringList f = NewDeviceFields();
        f[c.field] = c.text;
        TDeviceData d;
        EXPECT_EQ(d.SetSettings(Join(f), 1), c.read) << c.field << " " << c.text;
        // Field 8 accepts 300 and stores it as 1, so this field is read as on or off rather than
        // checked against a range.
        if (c.field == 8) {
            EXPECT_EQ(d.OffPositionBehaviour, 1);
        }
        // A refused device type leaves the member at its default, VirtualSynAtoN, the type a new
        // station writes as "1".
        if (c.field == 0 && !c.read) {
            EXPECT_EQ(d.DeviceType, VirtualSynAtoN); // unchanged
        }
    }
}

// The name is free text: one holding the field separator itself (typed as a quotation mark) must not
// cost the station on the next load.
TEST(DeviceSettingsString, ANameHoldingTheSeparatorReadsBackWhole)
{
    // The last two: names whose pieces read as the fields of another station, one holding a whole
    // line from its name on. Without its last field, the line that ends in such a name's pieces
    // is no line the program writes, and it reads as it stands.
    const QString wholeLine = Join(NewDeviceFields().mid(2));
    const QString names[] = {QString::fromUtf8("THE “OLD” PIER"), QString::fromUtf8("“"), QString::fromUtf8("“12“0“"),
                             NameOfTwentyPieces().join(kSep), wholeLine};
    for (const QString& name : names) {
        for (const bool withDirection : {true, false}) {
            // The whole-line name without its last field is the case the comment above says reads
            // as it stands, so no round trip is expected.
            if (name == wholeLine && !withDirection)
                continue;
            TDeviceData written;
            written.Name = name;
            written.MMSI = 992111120;
            written.TypeOfAtoN = 12;
            written.Latitude = 54.25;
            written.TXChannel2 = 1086;
            written.SetVirtualFlag(2);
            written.AtoNStatus = 5;
            written.DirectionOfImpact = withDirection ? 123 : 0;
            QString text = written.GetSettings();
            // Cutting after the last separator drops DirectionOfImpact, the 24-field form; written
            // holds 0 there, so its full string is still the expected result.
            if (!withDirection)
                text.truncate(text.lastIndexOf(kSep));

            TDeviceData read;
            ASSERT_TRUE(read.SetSettings(text, 2)) << name.toStdString() << withDirection;
            EXPECT_EQ(read.Name, name);
            // Compared with written's full string, so a 24-field line must read back with
            // DirectionOfImpact 0 and the name whole.
            EXPECT_EQ(read.GetSettings(), written.GetSettings()) << name.toStdString() << withDirection;
        }
    }
}

TEST(DeviceSettingsString, OlderFormIsRead)
{
    // Older form, 22 fields: 15 and 16 serve as both RX and TX channels, 17 is AddressedMMSI, 18
    // AcknowledgeMsg7, 19 the function type, 20 the virtual text and 21 is not read; field 8 "x"
    // still gives OffPositionBehaviour 1.
    const QStringList base = {"0", "992111119", "OLD", "4", "0", "53°30.0000N", "8°00.0000E", "1", "x", "60",
                              "6", "7", "2", "3", "1", "2001", "2002", "211000009", "1", "1", "0", "ignored"};
    // Rows: index, virtual text, expected flag. "1" becomes flag 2 for the real AtoN at index 0
    // and flag 1 elsewhere; "0" is flag 0 at any index.
    for (const auto& [index, virtualText, flag] : {std::tuple{0, "0", 0}, {0, "1", 2}, {2, "1", 1}, {2, "0", 0}}) {
        QStringList f = base;
        f[20] = virtualText;
        TDeviceData d;
        // The older form joins its fields with char 1 between a leading and a trailing "S".
        ASSERT_TRUE(d.SetSettings("S" + f.join(QChar(1)) + "S", index));
        EXPECT_EQ(d.VirtualFlag(), flag) << index << virtualText;
        EXPECT_EQ(d.Message21.size(), flag == 0 ? 2 : 1);
        EXPECT_EQ(d.MMSI, 992111119u);
        EXPECT_EQ(d.OffPositionBehaviour, 1);
        EXPECT_EQ(d.RXChannel1, 2001);
        EXPECT_EQ(d.TXChannel1, 2001);
        EXPECT_EQ(d.RXChannel2, 2002);
        EXPECT_EQ(d.TXChannel2, 2002);
        EXPECT_EQ(d.AddressedMMSI, 211000009u);
        EXPECT_TRUE(d.AcknowledgeMsg7);
        EXPECT_EQ(d.FunctionType, FT_RIS25);
    }
    TDeviceData d;
    // 21 fields are too few, and a bare or empty wrapper does not read either.
    EXPECT_FALSE(d.SetSettings("S" + base.mid(0, 21).join(QChar(1)) + "S", 1));
    EXPECT_FALSE(d.SetSettings("S", 1));
    EXPECT_FALSE(d.SetSettings("SS", 1));
}

TEST(MessageSettingsString, ShortEntriesDefaultsAndLimits)
{
    TDeviceData d;
    d.SetVirtualFlag(0);
    // Entry fields: id, mode, hour, minute, slot and interval for A, the same four for B,
    // destination MMSI, payload type, payload, binary flag, fill bits, addressed. 14 fields (no
    // fill bits or addressed) still read with defaults; 13 (no binary flag) do not.
    QStringList entries = {
        "6,FATDMA,0,1,100,2250,0,2,1225,2250,992111112,Custom,5Ph,0",  // 14 fields: message 6 is addressed anyway
        "25,RATDMA,1,2,3,4,5,6,7,8,9,Custom,H8,1",                    // 14 fields
        "21,FATDMA,1,1,1,2250,1,1,1,2250,0,Custom,,0,0,0",
        "21,FATDMA,2,2,2,2250,2,2,2,2250,0,Custom,,0,0,0",
        "21,FATDMA,3,3,3,2250,3,3,3,2250,0,Custom,,0,0,0",             // a third: dropped
        "99,FATDMA,3,3,3,2250,3,3,3,2250,0,Custom,,0,0,0",             // no such list
        "8,FATDMA,1,1,1,2250,1,1,1,2250,0,Custom,X",                   // 13 fields: skipped
    };
    // Nine message 8 entries, one more than a list holds; the first eight, P0 to P7, are kept, and
    // fill bits cycle 0 to 5 (entry 5 gets 5).
    for (int i = 0; i < 9; ++i)
        entries << QString("8,RATDMA,-1,-1,-1,-1,-1,-1,-1,-1,0,Custom,P%1,1,%2,1").arg(i).arg(i % 6);
    // True although entries were dropped or skipped along the way.
    EXPECT_TRUE(d.SetMessageSettings(entries.join(';')));

    ASSERT_EQ(d.Message6.size(), 1);
    EXPECT_TRUE(d.Message6[0].Addressed);
    // Fill bits are missing from the 14-field entry and default to 0.
    EXPECT_EQ(d.Message6[0].FillBits, 0);
    EXPECT_EQ(d.Message6[0].DestinationMMSI, 992111112u);
    EXPECT_EQ(d.Message6[0].Payload, "5Ph");
    ASSERT_EQ(d.Message25.size(), 1);
    EXPECT_FALSE(d.Message25[0].Addressed);
    EXPECT_TRUE(d.Message25[0].BinaryDataFlag);
    EXPECT_EQ(d.Message25[0].SlotIntervalB, 8);
    // The two message 21 entries fill the two slots that virtual flag 0 provides, in order.
    ASSERT_EQ(d.Message21.size(), 2);
    EXPECT_EQ(d.Message21[0].StartUTCHourA, 1);
    EXPECT_EQ(d.Message21[1].StartUTCHourA, 2);
    ASSERT_EQ(d.Message8.size(), 8);
    EXPECT_EQ(d.Message8[7].Payload, "P7");
    EXPECT_EQ(d.Message8[5].FillBits, 5);
    EXPECT_TRUE(d.Message8[5].Addressed);
}

TEST(MessageSettingsString, ValuesOutOfRangeSkipTheEntryOrTakeTheDefault)
{
    // Field 14 is the fill bits, field 10 the destination MMSI, field 11 the payload type.
    const QString good = "8,FATDMA,0,0,0,2250,0,0,0,2250,0,Custom,ABC,1,2,0";
    struct TCase {
        int field;
        const char* text;
        bool stored;
    };
    // Rows: field, text, whether the entry is stored. Fill bits take 0 to 5, the destination MMSI
    // 32 unsigned bits, field 2 signed 32 bits; an id that is not a number skips the entry; any
    // payload type text is stored.
    const TCase cases[] = {
        {14, "5", true},      {14, "6", false},       {14, "-1", false},       {14, "x", false},
        {10, "4294967295", true}, {10, "4294967296", false}, {10, "-1", false},
        {2, "2147483648", false}, {5, "-2147483648", true},  {0, "8x", false},
        {11, "Custom", true}, {11, "0", true},        {11, "7", true},         {11, "Unknown", true},
    };
    for (const TCase& c : cases) {
        QStringList f = good.split(',');
        f[c.field] = c.text;
        TDeviceData d;
        EXPECT_EQ(d.SetMessageSettings(f.join(',')), c.stored) << c.field << " " << c.text;
        // The return value tells whether the one entry was stored, and the list size confirms it.
        EXPECT_EQ(d.Message8.size(), c.stored ? 1 : 0) << c.field << " " << c.text;
        if (c.stored) {
            EXPECT_EQ(d.Message8[0].PayloadType, 0); // the table has only "Custom"
        }
    }
}

TEST(MessageSettingsString, PayloadsHoldingSemicolonsRoundTrip)
{
    const QStringList payloads = {";", ";;", ";;;", "A;", ";A", "5Ph;<K", "K;;K;", "", "@;@", ";0,"};
    for (const QString& payload : payloads) {
        if (payload.contains(','))
            continue; // not an armoured character
        TDeviceData written;
        written.SetVirtualFlag(0);
        written.AddMessage(6, Msg(SM_FATDMA, 100, payload, 2, true));
        written.AddMessage(8, Msg(SM_RATDMA, -1, ";" + payload));
        written.AddMessage(8, Msg(SM_RATDMA, 5, payload + ";"));
        // ChangeMessage replaces message 21 entry 1, which exists because virtual flag 0 gives two
        // entries.
        written.ChangeMessage(21, 1, Msg(SM_FATDMA, 7, payload));
        written.AddMessage(25, Msg(SM_FATDMA, 9, payload, 4));
        const QString text = written.GetMessageSettings();

        TDeviceData read;
        read.SetVirtualFlag(0);
        // The payloads hold ';', the entry separator, yet every list must come back equal to what
        // was written.
        EXPECT_TRUE(read.SetMessageSettings(text));
        for (int id : {6, 8, 21, 25})
            EXPECT_EQ(*read.MessageList(id), *written.MessageList(id)) << payload.toStdString() << " message " << id;
    }
}

// An entry cut short inside its payload (13 fields) followed by a whole entry, in whatever letter
// case or spacing a hand edit left the next entry's mode: the short entry is skipped and the next
// one reads whole. A piece that only continues a payload still joins it.
TEST(MessageSettingsString, AShortEntryNeverSwallowsTheNextOne)
{
    // With whole false the last three fields are left off, giving a 13-field entry that ends in
    // its payload.
    auto entry = [](int id, const QString& mode, const QString& payload, bool whole = true) {
        return QString("%1,%2,3,1,1,2250,1,1,1,2250,0,Custom,%3").arg(id).arg(mode, payload) + (whole ? ",1,0,0" : "");
    };
    auto payloads = [](const QList<TMessage>& list) {
        QStringList out;
        for (const TMessage& m : list)
            out << m.Payload;
        return out;
    };
    const struct {
        QString text;
        QStringList message6, message8, message25;
    } cases[] = {
        {entry(8, "FATDMA", "PAY", false) + ";" + entry(25, "fatdma", "H8"), {}, {}, {"H8"}},
        {entry(8, "FATDMA", "PAY", false) + ";" + entry(25, "Ratdma", "H8"), {}, {}, {"H8"}},
        {entry(8, "FATDMA", "PAY", false) + ";" + entry(25, "FATDMA", "H8"), {}, {}, {"H8"}},
        {entry(6, "RATDMA", "A", false) + ";" + entry(8, " RATDMA", "B"), {}, {"B"}, {}},
        {entry(8, "FATDMA", "A", false) + ";" + entry(6, "fatdma", "B", false) + ";" + entry(25, "RATDMA", "C"), {}, {}, {"C"}},
        // Pieces that continue a payload: the field after the payload is the binary flag, not a mode.
        {entry(8, "FATDMA", "PAY;25"), {}, {"PAY;25"}, {}},
        {entry(8, "FATDMA", "A;FATDMA;B") + ";" + entry(6, "FATDMA", "25;RATDMA"), {"25;RATDMA"}, {"A;FATDMA;B"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        TDeviceData d;
        // The return value is not checked; only the lists that result are.
        d.SetMessageSettings(c.text);
        EXPECT_EQ(payloads(d.Message6), c.message6);
        EXPECT_EQ(payloads(d.Message8), c.message8);
        EXPECT_EQ(payloads(d.Message25), c.message25);
        // Every message 25 entry read has hour A 3 from the lambda, so it was read field by field
        // without a shift.
        for (const TMessage& m : d.Message25)
            EXPECT_EQ(m.StartUTCHourA, 3);
    }

    // A message 21 entry after a short one replaces the station's first.
    TDeviceData d;
    // The message 21 entry after the short one is read, overwriting the first entry's hour A with
    // 3.
    d.SetMessageSettings(entry(8, "FATDMA", "A", false) + ";" + entry(21, "fatdma", ""));
    EXPECT_TRUE(d.Message8.isEmpty());
    EXPECT_EQ(d.Message21[0].StartUTCHourA, 3);
}

TEST(MessageSettingsString, LongMessageStringRoundTripsThroughAFile)
{
    TTestFolder folder;
    std::vector<std::unique_ptr<TDeviceData>> devices;
    devices.push_back(std::make_unique<TDeviceData>());
    TDeviceData& d = *devices.back();
    // The real AtoN, as stations at index 0 read back, so the model compared after loading
    // matches.
    d.SetRealAtoN(true);
    for (int i = 0; i < 8; ++i) {
        // "8;K" repeated 150 times is 450 characters with 150 semicolons, plus the index digit.
        d.AddMessage(8, Msg(SM_RATDMA, i, QString("8;K").repeated(150) + QString::number(i)));
        d.AddMessage(25, Msg(SM_FATDMA, i, QString("w").repeated(200)));
    }
    const QString text = d.GetMessageSettings();
    // Above 5000: the eight message 8 payloads alone are 8 × 451 = 3608 characters, and the eight
    // message 25 payloads add 8 × 200 = 1600.
    EXPECT_GT(text.size(), 5000);

    ASSERT_TRUE(SaveStations(devices, folder.Path("long.ini")));
    TSettings* settings = TSettings::GetInstance();
    ASSERT_TRUE(settings->Load(folder.Path("long.ini")));
    // The file holds only this station, so LoadStations must find exactly one and stop at the
    // missing AtoN1.
    const auto loaded = LoadStations(*settings);
    TSettings::ReleaseInstance();
    ASSERT_EQ(loaded.size(), 1u);
    ExpectSameModel(*loaded[0], d);
    EXPECT_EQ(loaded[0]->GetMessageSettings(), text);
}

TEST(MessageSettingsString, OlderFormIsReadWithinTheModelsLimits)
{
    // Older message string: groups joined by char 1 inside "S" ... "S", entries in a group by char
    // 2, fields of an entry by char 5.
    auto oldString = [](const QStringList& groups) { return "S" + groups.join(QChar(1)) + "S"; };
    auto entry = [](const QString& mode, const QString& timeA, const QString& slotA) {
        // Fields: mode, time A as h:m, slot A, interval A, time B, slot B, interval B.
        return QStringList{mode, timeA, slotA, "2250", "12:31", "1225", "x"}.join(QChar(5));
    };
    TDeviceData d;
    d.SetVirtualFlag(0);
    QStringList many;
    for (int i = 0; i < 12; ++i)
        many << entry("FATDMA", "01:02", QString::number(i));
    // Four groups, for messages 6, 8, 21 and 25 in that order: twelve entries for 6, one for 8
    // with a time A of "x", and two empty groups.
    ASSERT_TRUE(d.SetMessageSettings(oldString({many.join(QChar(2)), entry("RATDMA", "x", "5"), "", ""})));
    ASSERT_EQ(d.Message6.size(), 8); // no more than a list holds
    EXPECT_EQ(d.Message6[7].StartSlotA, 7);
    EXPECT_EQ(d.Message6[0].StartUTCHourA, 1);
    EXPECT_EQ(d.Message6[0].StartUTCMinuteA, 2);
    EXPECT_EQ(d.Message6[0].StartUTCMinuteB, 31);
    EXPECT_EQ(d.Message6[0].SlotIntervalB, 360); // "x" keeps the default
    EXPECT_EQ(d.Message8[0].StartSlotA, 5);      // a time that is not "h:m" keeps the default too
    // Hour A keeps its default of 24 because "x" is not in h:m form.
    EXPECT_EQ(d.Message8[0].StartUTCHourA, 24);
    EXPECT_EQ(d.Message21.size(), 2); // an empty group still leaves a station its message 21 entries
    EXPECT_EQ(d.Message21[0], TDeviceData::DefaultMessage(true));

    // A start time whose hour is not a number ends the reading; the groups before it stay.
    TDeviceData e;
    // The hour "ab" in the message 8 group ends the reading: the message 6 entry stays, message 8
    // stays empty, and the message 21 group is never read.
    e.SetMessageSettings(oldString({entry("FATDMA", "01:02", "1"), entry("FATDMA", "ab:02", "2"), entry("RATDMA", "03:04", "3"), ""}));
    EXPECT_EQ(e.Message6.size(), 1);
    EXPECT_TRUE(e.Message8.isEmpty());
    // e keeps the new station's virtual flag 1, and with it its single default message 21 entry.
    EXPECT_EQ(e.Message21.size(), 1);
    EXPECT_EQ(e.Message21[0], TDeviceData::DefaultMessage(true));

    TDeviceData f; // three groups: nothing happens
    f.SetMessageSettings(oldString({entry("FATDMA", "01:02", "1"), "", ""}));
    EXPECT_TRUE(f.Message6.isEmpty());
}

TEST(MessageSettingsString, MalformedStringsNeverHarm)
{
    TDeviceData source;
    source.SetVirtualFlag(0);
    source.AddMessage(6, Msg(SM_FATDMA, 1, "5Ph;<K", 2, true));
    source.AddMessage(8, Msg(SM_RATDMA, 2, ";;"));
    const QString message = source.GetMessageSettings();
    source.Name = QString::fromUtf8("NAME “QUOTED”");
    const QString device = source.GetSettings();
    // Every prefix of a valid string, bare and wrapped as the older form, must not overfill a list
    // or leave message 21 without an entry.
    for (qsizetype cut = 0; cut <= message.size(); ++cut) {
        TDeviceData d;
        d.SetMessageSettings(message.left(cut));
        d.SetMessageSettings("S" + message.left(cut) + "S");
        EXPECT_LE(d.Message6.size(), TDeviceData::kMaxMessages);
        EXPECT_GE(d.Message21.size(), 1);
    }
    // Every prefix and suffix of a device string whose name holds the separator; results are not
    // checked, the calls must simply return.
    for (qsizetype cut = 0; cut <= device.size(); ++cut) {
        TDeviceData d;
        d.SetSettings(device.left(cut), 0);
        d.SetSettings(device.mid(cut), 1);
    }
    QString garbage;
    for (int i = 0; i < 3000; ++i)
        garbage += QChar(char16_t((i * 40503) % 0x2100));
    TDeviceData g;
    EXPECT_FALSE(g.SetSettings(garbage, 0));
    g.SetMessageSettings(garbage);
    g.SetMessageSettings(QString(";").repeated(5000));
    g.SetMessageSettings(QString(",").repeated(5000));
    g.SetMessageSettings("S" + QString(QChar(1)).repeated(3) + "S");
    EXPECT_EQ(g.VirtualFlag(), 0);
    EXPECT_EQ(g.Message21.size(), 2);
}

TEST(ChannelSettingsString, EveryMessageKeepsItsChannelApartFromTheMessageString)
{
    TDeviceData d;
    UseEveryChannel(d);
    // One entry per message: id, index in its list, channel, entries joined by ';'.
    EXPECT_EQ(d.GetChannelSettings(), "6,0,3;8,0,2;8,1,1;21,0,1;21,1,3;25,0,3");
    const QString message = d.GetMessageSettings();

    TDeviceData e;
    e.SetVirtualFlag(0);
    e.SetMessageSettings(message);
    // The message string alone leaves every channel at the default 2; channels come only from the
    // channel string.
    EXPECT_EQ(Channels(e), QList<int32_t>({2, 2, 2, 2, 2, 2})) << "the message string alone";
    EXPECT_TRUE(e.SetChannelSettings(d.GetChannelSettings()));
    EXPECT_EQ(Channels(e), QList<int32_t>({3, 2, 1, 1, 3, 3}));
    ExpectSameModel(e, d);
}

TEST(ChannelSettingsString, WhatCannotBeReadKeepsTheDefaultAndTheRestIsTaken)
{
    // Rows as the cases show: extra fields after the third are ignored; an entry that is too
    // short, not a number, has a bad index or id, or a channel outside 0 to 3 is skipped; a later
    // entry for the same message overrides an earlier one.
    const struct {
        const char* value;
        QList<int32_t> channels; // 6, 8, 8, 21, 21, 25
    } cases[] = {
        {"", {2, 2, 2, 2, 2, 2}},
        {"8,1,3", {2, 2, 3, 2, 2, 2}},
        {"25,0,0;6,0,1", {1, 2, 2, 2, 2, 0}},
        {"8,1,3,more", {2, 2, 3, 2, 2, 2}},
        {"8,1", {2, 2, 2, 2, 2, 2}},
        {"8,1,", {2, 2, 2, 2, 2, 2}},
        {"8,x,3;8,1,x;8,-1,3;8,2,3;7,0,3;21,0,99999999999", {2, 2, 2, 2, 2, 2}},
        {";;8,0,1;;garbage;21,1,3;", {2, 1, 2, 2, 3, 2}},
        {"8,0,1;8,0,3", {2, 3, 2, 2, 2, 2}},
        // A channel outside the codes the station knows (0 to 3) cannot be read either.
        {"8,1,65536;8,0,1", {2, 1, 2, 2, 2, 2}},
        {"8,1,-1;6,0,0", {0, 2, 2, 2, 2, 2}},
        {"8,1,-2147483648;25,0,3", {2, 2, 2, 2, 2, 3}},
        {"8,1,4;21,1,0", {2, 2, 2, 2, 0, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        TDeviceData d;
        UseEveryChannel(d);
        TDeviceData e;
        e.SetVirtualFlag(0);
        e.SetMessageSettings(d.GetMessageSettings());
        // Applied after the message string, since channels can only be set on messages that
        // already exist.
        e.SetChannelSettings(QString::fromLatin1(c.value));
        EXPECT_EQ(Channels(e), c.channels);
    }
    // Cut anywhere, the value never harms.
    TDeviceData d;
    UseEveryChannel(d);
    const QString value = d.GetChannelSettings();
    for (qsizetype cut = 0; cut <= value.size(); ++cut) {
        TDeviceData e;
        // Both halves go to the same new station; whatever they hold, its one message 21 entry
        // stays.
        e.SetChannelSettings(value.left(cut));
        e.SetChannelSettings(value.mid(cut));
        EXPECT_EQ(e.Message21.size(), 1);
    }
}

// Lines edited by hand or damaged. Blanks around a value, or quotes enclosing it, are no part of its
// last field. A line is taken as the station only when the line written for that station reads back
// as it.
TEST(ConfigurationFile, HandEditedLinesReadAsTheyAlwaysDid)
{
    const QByteArray device = Join(NewDeviceFields()).toUtf8();
    const QByteArray message = "8,RATDMA,-1,-1,-1,-1,-1,-1,-1,-1,0,Custom,AB,1,0,0";
    TDeviceData pier;
    pier.Name = QString::fromUtf8("THE “OLD” PIER");
    pier.DirectionOfImpact = 90;
    // pier's device string without its last field, DirectionOfImpact.
    QStringList pierWithoutDirection = pier.GetSettings().split(kSep);
    pierWithoutDirection.removeLast();
    // What that line must read as: the same name with DirectionOfImpact 0 in place of 90.
    TDeviceData pierWithDirectionZero;
    pierWithDirectionZero.Name = pier.Name;
    // Field 5 (SyncLostBehaviour) is "x": the fields as they stand do not read, and joined as a
    // name of 20 pieces they do. Written, "x" becomes "1"; read as it stands, that line would be a
    // station named "" at longitude "°" (361°) with the function type "D" (STD), but it is the line
    // written for the station of the 20-piece name and reads as that station.
    const QStringList damaged = QStringList{"1", "0"} + NameOfTwentyPieces()
        + QStringList{"0", "x", "0°00.0000N", "0°00.0000E", "0", "1", "50", "5", "5", "1", "1", "0", "2087", "2088",
                      "2087", "2088", "210000001", "0", "STD", "1", "0"};
    // The expected result: the damaged fields plus a DirectionOfImpact of "0", with "x" written as
    // "1".
    QStringList damagedRead = damaged + QStringList{"0"};
    damagedRead[damagedRead.indexOf("x")] = "1";
    // A line with the fields of a station after a name with no pieces of its own: its first 25
    // fields read, and it cannot be the line written for the station those fields give.
    const QStringList longLine = NewDeviceFields() + QStringList{"2087", "x"};
    // The older form keeps such a name whole.
    const QStringList olderFields = {"1", "0", NameOfTwentyPieces().join(kSep), "0", "1", "0°00.0000N", "0°00.0000E", "0",
                                     "1", "50", "5", "5", "1", "1", "0", "2087", "2088", "210000001", "0", "0", "1", "0"};
    QStringList olderPier = olderFields;
    olderPier[2] = pier.Name;
    const QByteArray older = ("S" + olderFields.join(QChar(1)) + "S").toUtf8();
    TDeviceData olderPierRead;
    olderPierRead.Name = pier.Name;
    olderPierRead.SetVirtualFlag(2); // the older form's virtual flag at index 0
    TDeviceData olderRead;
    // The older form keeps the 20 pieces as one name, which the new form writes whole.
    olderRead.Name = NameOfTwentyPieces().join(kSep);
    olderRead.SetVirtualFlag(2);

    // Each row: the two INI lines and the device string the one loaded station must write; the
    // first four rows wrap the same values in blanks, tabs or quotes.
    const struct {
        QByteArray deviceLine, messageLine;
        QString reads; // the station's device string
    } lines[] = {
        {"AtoN0 = " + device + " ", "AtoN0_Message = " + message + " ", Join(NewDeviceFields())},
        {"AtoN0=\t" + device + "\t", "AtoN0_Message=\t" + message + "\t", Join(NewDeviceFields())},
        {"AtoN0=\"" + device + "\"", "AtoN0_Message=\"" + message + "\"", Join(NewDeviceFields())},
        {"AtoN0 = \"" + device + "\" ", "AtoN0_Message = \"" + message + "\" ", Join(NewDeviceFields())},
        {"AtoN0=" + pier.GetSettings().toUtf8(), "AtoN0_Message=" + message, pier.GetSettings()},
        {"AtoN0=" + Join(pierWithoutDirection).toUtf8(), "AtoN0_Message=" + message, pierWithDirectionZero.GetSettings()},
        {"AtoN0=" + Join(damaged).toUtf8(), "AtoN0_Message=" + message, Join(damagedRead)},
        {"AtoN0=" + Join(longLine).toUtf8(), "AtoN0_Message=" + message, Join(NewDeviceFields())},
        {"AtoN0=" + older, "AtoN0_Message=" + message, olderRead.GetSettings()},
        {"AtoN0=" + ("S" + olderPier.join(QChar(1)) + "S").toUtf8(), "AtoN0_Message=" + message, olderPierRead.GetSettings()},
    };
    TTestFolder folder;
    for (const auto& [deviceLine, messageLine, reads] : lines) {
        SCOPED_TRACE(deviceLine.toStdString());
        // A [Main] section with CRLF line ends, the section LoadStations reads.
        ASSERT_TRUE(folder.Write("hand.ini", "[Main]\r\n" + deviceLine + "\r\n" + messageLine + "\r\n"));
        TSettings* settings = TSettings::GetInstance();
        ASSERT_TRUE(settings->Load(folder.Path("hand.ini")));
        const auto devices = LoadStations(*settings);
        TSettings::ReleaseInstance();
        // Every line must give exactly one station, whatever form it takes.
        ASSERT_EQ(devices.size(), 1u);
        EXPECT_EQ(devices[0]->GetSettings(), reads);
        // The message line is read too: "AB" with binary flag 1 and addressed 0 from its last
        // fields.
        ASSERT_EQ(devices[0]->Message8.size(), 1);
        EXPECT_EQ(devices[0]->Message8[0].Payload, "AB");
        EXPECT_TRUE(devices[0]->Message8[0].BinaryDataFlag);
        EXPECT_FALSE(devices[0]->Message8[0].Addressed);

        // What the program writes for the station reads back as the same station.
        TDeviceData again;
        // What the program writes for the station must read back, at index 0, as the same string.
        ASSERT_TRUE(again.SetSettings(reads, 0));
        EXPECT_EQ(again.GetSettings(), reads);
    }
}

// A configuration file as the existing program writes it: Windows-1252, U+201C as byte 0x93, an
// older device and message string among the new ones.
TEST(ConfigurationFile, ExistingFileLoadsFieldForFieldAndSavesTheSameModel)
{
    const QString fixture = QStringLiteral(BRELWICK_SOURCE_DIR "/tests/core/DeviceData/StationSettings1252.ini");
    TSettings* settings = TSettings::GetInstance();
    ASSERT_TRUE(settings->Load(fixture));
    // Other keys in section Main are read as written.
    EXPECT_EQ(settings->GetSetting("Main", "RecentFiles"), "C:\\Stations\\Helgoland.ini");
    const auto devices = LoadStations(*settings);
    // Three stations, AtoN0 to AtoN2, before the first missing key.
    ASSERT_EQ(devices.size(), 3u);

    const TDeviceData& a0 = *devices[0];
    EXPECT_TRUE(a0.RealAtoN());
    EXPECT_EQ(a0.VirtualFlag(), 0);
    EXPECT_EQ(a0.DeviceType, RealAtoN);
    EXPECT_EQ(a0.MMSI, 992111111u);
    EXPECT_EQ(a0.Name, "HELGOLAND NORD");
    EXPECT_EQ(a0.TypeOfAtoN, 9);
    EXPECT_FALSE(a0.SyncLostBehaviour);
    // 54°11.4567' reads as 54 + 11.4567/60 = 54 + 0.190945 = 54.190945.
    EXPECT_NEAR(a0.Latitude, 54 + 11.4567 / 60, 1e-9);
    EXPECT_NEAR(a0.Longitude, 7 + 53.1234 / 60, 1e-9);
    EXPECT_EQ(a0.PosAccurancy, 1);
    EXPECT_EQ(a0.OffPositionBehaviour, 0);
    EXPECT_EQ(a0.OffPositionThreshold, 100);
    EXPECT_EQ(a0.Dimension, (std::array<int32_t, 4>{10, 5, 3, 2}));
    EXPECT_EQ(a0.TypeOfEPFS, 1);
    EXPECT_EQ(a0.AddressedMMSI, 211000001u);
    EXPECT_TRUE(a0.AcknowledgeMsg7);
    EXPECT_EQ(a0.FunctionType, FT_MARITIME);
    EXPECT_EQ(a0.AtoNStatus, 3);
    ASSERT_EQ(a0.Message6.size(), 1);
    EXPECT_EQ(a0.Message6[0].Payload, "5Ph;<K");
    EXPECT_EQ(a0.Message6[0].DestinationMMSI, 992111112u);
    EXPECT_EQ(a0.Message6[0].FillBits, 4);
    EXPECT_EQ(a0.Message6[0].StartUTCMinuteB, 2);
    EXPECT_EQ(a0.Message6[0].StartSlotB, 1225);
    ASSERT_EQ(a0.Message8.size(), 1);
    EXPECT_TRUE(a0.Message8[0].BinaryDataFlag);
    EXPECT_EQ(a0.Message8[0].ScheduleMode, SM_RATDMA);
    ASSERT_EQ(a0.Message21.size(), 2);
    EXPECT_EQ(a0.Message21[1].StartUTCHourA, 12);
    EXPECT_EQ(a0.Message21[1].SlotIntervalA, 4500);
    ASSERT_EQ(a0.Message25.size(), 1);
    EXPECT_EQ(a0.Message25[0].Payload, "H8;");

    // Written before the channels were stored: every message keeps the default.
    for (const auto& device : devices)
        for (int32_t channel : Channels(*device))
            EXPECT_EQ(channel, 2);

    const TDeviceData& a1 = *devices[1];
    EXPECT_FALSE(a1.RealAtoN());
    EXPECT_EQ(a1.VirtualFlag(), 1);
    EXPECT_EQ(a1.Name, "WRECK B%%270");
    // A west longitude of 7°50.5' reads as -(7 + 50.5/60) = -7.841667.
    EXPECT_NEAR(a1.Longitude, -(7 + 50.5 / 60), 1e-9);
    EXPECT_EQ(a1.TXChannel1, 1086);
    EXPECT_EQ(a1.TXChannel2, 2086);
    EXPECT_EQ(a1.FunctionType, FT_RIS25);
    EXPECT_EQ(a1.DirectionOfImpact, 270);
    ASSERT_EQ(a1.Message8.size(), 1);
    EXPECT_EQ(a1.Message8[0].Payload, ";;;");
    ASSERT_EQ(a1.Message21.size(), 1);

    const TDeviceData& a2 = *devices[2];
    EXPECT_EQ(a2.DeviceType, ParentAtoN);
    EXPECT_EQ(a2.Name, "OLD BUOY");
    EXPECT_EQ(a2.VirtualFlag(), 1);
    EXPECT_EQ(a2.FunctionType, FT_RIS25);
    ASSERT_EQ(a2.Message8.size(), 1);
    EXPECT_EQ(a2.Message8[0].StartUTCHourA, 12);
    EXPECT_EQ(a2.Message8[0].StartUTCMinuteB, 31);
    ASSERT_EQ(a2.Message21.size(), 1);
    EXPECT_EQ(a2.Message21[0].SlotIntervalA, 60);

    // Saving writes the device strings as they were, still in the 8-bit code page.
    TTestFolder folder;
    TStationWriter writer;
    writer.devices = &devices;
    settings->Attach(&writer);
    ASSERT_TRUE(settings->Save(folder.Path("saved.ini")));
    settings->Remove(&writer);
    // The saved file is read as raw bytes, so the comparison below also checks the 8-bit encoding.
    const QByteArray saved = folder.Read("saved.ini");
    QFile original(fixture);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QList<QByteArray> originalLines = original.readAll().split('\n');
    // Every line whose key starts with AtoN0 or AtoN1, message strings included, must appear
    // unchanged in the saved bytes; AtoN2's lines are not compared.
    for (const QByteArray& line : originalLines)
        if (line.startsWith("AtoN0") || line.startsWith("AtoN1")) {
            EXPECT_TRUE(saved.contains(line)) << line.toStdString();
        }

    ASSERT_TRUE(settings->Load(folder.Path("saved.ini")));
    const auto reloaded = LoadStations(*settings);
    // Releases the instance gotten at the start of the test, after both loads and the save.
    TSettings::ReleaseInstance();
    ASSERT_EQ(reloaded.size(), devices.size());
    // The reloaded stations must equal those loaded from the fixture, one by one in order.
    for (std::size_t i = 0; i < devices.size(); ++i)
        ExpectSameModel(*reloaded[i], *devices[i]);
}

TEST(ConfigurationFile, EveryMessagesChannelComesBackFromAFile)
{
    TTestFolder folder;
    std::vector<std::unique_ptr<TDeviceData>> devices;
    devices.push_back(std::make_unique<TDeviceData>());
    UseEveryChannel(*devices.back());
    devices.back()->SetRealAtoN(true);
    devices.push_back(std::make_unique<TDeviceData>());
    // A new station has one message 21 entry; only its channel is changed, giving the one-entry
    // channel string checked below.
    devices.back()->Message21[0].AISChannel = 1;

    ASSERT_TRUE(SaveStations(devices, folder.Path("channels.ini")));
    const QByteArray saved = folder.Read("channels.ini");
    // The keys are written without blanks around '=', as AtoN<i>_Channel in section Main.
    EXPECT_TRUE(saved.contains("AtoN0_Channel=6,0,3;8,0,2;8,1,1;21,0,1;21,1,3;25,0,3")) << saved.toStdString();
    EXPECT_TRUE(saved.contains("AtoN1_Channel=21,0,1")) << saved.toStdString();
    TSettings* settings = TSettings::GetInstance();
    ASSERT_TRUE(settings->Load(folder.Path("channels.ini")));
    const auto loaded = LoadStations(*settings);
    TSettings::ReleaseInstance();
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(Channels(*loaded[0]), QList<int32_t>({3, 2, 1, 1, 3, 3}));
    EXPECT_EQ(Channels(*loaded[1]), QList<int32_t>({1}));
    // Only the first station is compared in full; the second is checked by its channel alone.
    ExpectSameModel(*loaded[0], *devices[0]);
}
