// The message table of the device settings page: one row per scheduled message of the shown
// device (lists 21, 6, 8 and 25 in that order, which is the order of the validation's row numbers).
#include "ui/pages/FrameDeviceData.h"

#include "core/HelperFunctions.h"
#include "ui/pages/AtoNScheduleWizard.h"
#include "ui/pages/FormPayloadEdit.h"
#include "ui/pages/FramePayloadEdit.h"
#include "ui/controls/ControlTable.h"

#include <QComboBox>
#include <QTabWidget>
#include <QStyle>

namespace {

// Devices whose CheckVersion against this text is not VC_Smaller get the payload type list from
// GetASMMessages; older devices are offered only the custom entry.
constexpr const char* kPayloadTypeVersion = "2.0.30";
constexpr const char* kCustomPayload = "Custom";
// A negative hour or minute is shown as 24 or 60, values no real time takes; both negative gives
// "24:60".
constexpr int kUnsetHour = 24;
constexpr int kUnsetMinute = 60;
// UpdateMessageTable appends rows list by list in this order, so a row's position is the size of
// the earlier lists plus its index in its own list.
constexpr int kMessageIDs[] = {21, 6, 8, 25};

// The kinds the Add button adds, by item of the kind list.
struct TMessageKind {
    // List that btnMessageAddClick adds the new message to.
    int32_t MsgID;
    // Copied into the new message; for list 25 it decides which cells UpdateMessageTable hides.
    bool Addressed;
};
// Indexed by the kind box's current index, so the box's items must keep this order; list 25
// appears twice, once addressed and once broadcast.
constexpr TMessageKind kKinds[] = {{6, true}, {8, false}, {25, true}, {25, false}};

// Each part goes through LedingZeroes with a width of 2, and a negative part is first replaced by
// its unset value.
QString TimeText(int32_t hour, int32_t minute)
{
    return THelperFunctions::LedingZeroes(uint64_t(hour < 0 ? kUnsetHour : hour), 2) + QLatin1Char(':')
           + THelperFunctions::LedingZeroes(uint64_t(minute < 0 ? kUnsetMinute : minute), 2);
}

// "hh:mm" into hour and minute; a part that does not convert ends the reading there.
void ReadTime(const QString& text, int32_t& hour, int32_t& minute)
{
    // A text without exactly one colon leaves both hour and minute as they were.
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() != 2)
        return;
    bool ok = false;
    const int32_t h = parts[0].toInt(&ok);
    if (!ok)
        return;
    // The hour is stored before the minute is parsed, so "12:xx" changes the hour to 12 and keeps
    // the old minute.
    hour = h;
    const int32_t m = parts[1].toInt(&ok);
    if (ok)
        minute = m;
}

// A cell that does not convert, such as an empty one, keeps the value already in the message.
void ReadNumber(const QString& text, int32_t& value)
{
    bool ok = false;
    const int32_t v = text.toInt(&ok);
    if (ok)
        value = v;
}

// A button column shows one face: an index into the table's image list plus a hint.
TButtonParam Face(int32_t image, const char* hint)
{
    TButtonParam face;
    face.ImageIdx = image;
    face.Hint = QString::fromLatin1(hint);
    return face;
}

} // namespace

// The cells follow the column order of BuildMessageColumns. The access cell holds the combo index
// ("0" for RATDMA, "1" for any other mode), which RowToMessage maps back through the combo's
// items. The payload type cell holds the type number as an index into that combo's items. The
// wizard and payload-edit button cells stay empty.
QStringList TFrameDeviceData::MessageToRow(int32_t LMsgID, int32_t LIdx, const TMessage& LMsg)
{
    // The masked destination shows nine digits; so does its text, or a short number would read back
    // with the mask's blanks as trailing zeros once the cell is edited.
    return {LMsgID == 21 ? QStringLiteral("false") : QStringLiteral("true"),
            QString::number(LMsgID),
            QString::number(LIdx),
            LMsg.ScheduleMode == SM_RATDMA ? QStringLiteral("0") : QStringLiteral("1"),
            TimeText(LMsg.StartUTCHourA, LMsg.StartUTCMinuteA),
            QString::number(LMsg.StartSlotA),
            QString::number(LMsg.SlotIntervalA),
            TimeText(LMsg.StartUTCHourB, LMsg.StartUTCMinuteB),
            QString::number(LMsg.StartSlotB),
            QString::number(LMsg.SlotIntervalB),
            QString(),
            THelperFunctions::LedingZeroes(LMsg.DestinationMMSI, 9),
            QString::number(LMsg.PayloadType),
            LMsg.Payload,
            QString()};
}

// The bit limit handed to the payload editor: lists 6 and 8 depend on BinaryDataFlag, list 25 on
// Addressed, and any other list (21) gets 0.
uint16_t TFrameDeviceData::PayloadBitLimit(int32_t LMsgID, const TMessage& LMsg)
{
    switch (LMsgID) {
    case 6:
    case 8:
        return LMsg.BinaryDataFlag ? 978 : 294;
    case 25:
        return LMsg.Addressed ? 96 : 128;
    default:
        return 0;
    }
}

// The order of the AddColumn calls fixes the column indices that the mc constants name.
// MessageToRow, SetMessageTexts and the hidden-cell lists all rely on that order.
void TFrameDeviceData::BuildMessageColumns()
{
    TFrameControlTable& table = *MessageTable;
    // Set before the columns, so that the button faces' image indexes 0, 1 and 2 refer to these
    // three icons.
    table.ImageList() = {style()->standardIcon(QStyle::SP_DialogDiscardButton),
                         style()->standardIcon(QStyle::SP_FileDialogDetailedView),
                         style()->standardIcon(QStyle::SP_FileDialogContentsView)};
    table.BeginUpdate();
    auto button = [&](int image, const char* hint) {
        auto parameter = std::make_unique<TCtrlParamButton>();
        parameter->Buttons = {Face(image, hint)};
        table.AddColumn(QString(), 25, std::move(parameter));
    };
    auto masked = [&](const char* title, int width, const char* mask) {
        auto parameter = std::make_unique<TCtrlParamMaskedEdit>();
        parameter->EditMask = QString::fromLatin1(mask);
        table.AddColumn(QString::fromLatin1(title), width, std::move(parameter));
    };
    auto combo = [&](const char* title, int width, const QStringList& items) {
        auto parameter = std::make_unique<TCtrlParamComboBox>();
        parameter->Items = items;
        table.AddColumn(QString::fromLatin1(title), width, std::move(parameter));
    };
    button(0, "Remove this entry from the list");
    table.AddColumn(QStringLiteral("Msg"), 30, CT_Label);
    table.AddColumn(QStringLiteral("Idx"), 30, CT_Label);
    combo("Access", 80, {QStringLiteral("RATDMA"), QStringLiteral("FATDMA")});
    masked("Ch A-UTC", 60, "99:99");
    table.AddColumn(QStringLiteral("Ch A-Slot"), 65, CT_Edit);
    table.AddColumn(QStringLiteral("Ch A-Interval"), 80, CT_Edit);
    masked("Ch B-UTC", 60, "99:99");
    table.AddColumn(QStringLiteral("Ch B-Slot"), 65, CT_Edit);
    table.AddColumn(QStringLiteral("Ch B-Interval"), 80, CT_Edit);
    button(1, "Open Schedulde Wizard");
    masked("Destination", 80, "999999999;1;0");
    // Starts with the custom entry only; UpdateMessageTable replaces the items to suit the
    // device's version.
    combo("Payload Type", 140, {QString::fromLatin1(kCustomPayload)});
    table.AddColumn(QStringLiteral("Payload"), 80, CT_Label);
    button(2, "Edit Custom Payload");
    table.SetStretchColumn(mcPayload); // the payload shows as far as the table's width allows
    table.EndUpdate();
    table.SetRowSelect(true);
    // The sender argument is dropped; the page only needs the column and row.
    table.OnCellChanged = [this](QObject*, int LCol, int LRow) { OnTableCellChanged(LCol, LRow); };
    table.OnButtonPressed = [this](QObject*, int LCol, int LRow) { OnTableButtonPressed(LCol, LRow); };
}

// Only the columns listed here are retitled from the language texts. Msg, Idx and the button
// columns keep the titles given in BuildMessageColumns, and the button columns get their hints
// instead.
void TFrameDeviceData::SetMessageTexts()
{
    auto text = [this](const char* section, const char* key) {
        return FLanguage->GetValue(QString::fromLatin1(section), QString::fromLatin1(key));
    };
    const QString channel = text("DeviceData", "TableChannelShort");
    const QString interval = text("GeneralAIS", "Interval");
    const std::pair<int, QString> titles[] = {{mcAccess, text("DeviceData", "TableAccess")},
                                              {mcUTCA, channel + QStringLiteral(" A-UTC")},
                                              {mcSlotA, channel + QStringLiteral(" A-Slot")},
                                              {mcIntervalA, channel + QStringLiteral(" A-") + interval},
                                              {mcUTCB, channel + QStringLiteral(" B-UTC")},
                                              {mcSlotB, channel + QStringLiteral(" B-Slot")},
                                              {mcIntervalB, channel + QStringLiteral(" B-") + interval},
                                              {mcDestination, text("GeneralAIS", "Destination")},
                                              {mcPayloadType, text("DeviceData", "TablePayloadType")},
                                              {mcPayload, text("DeviceData", "TablePayload")}};
    const std::pair<int, QString> hints[] = {{mcRemove, text("DeviceData", "TableRemoveHint")},
                                             {mcWizard, text("DeviceData", "TableSchedWizHint")},
                                             {mcPayloadEdit, text("DeviceData", "TablePayloadWizHint")}};
    MessageTable->BeginUpdate();
    for (const auto& [column, title] : titles)
        MessageTable->Columns()[size_t(column)]->Title = title;
    // The cast skips a column whose parameter is not a button, leaving its hint unchanged.
    for (const auto& [column, hint] : hints)
        if (auto* parameter = dynamic_cast<TCtrlParamButton*>(MessageTable->Columns()[size_t(column)]->Parameter.get()))
            parameter->Buttons[0].Hint = hint;
    MessageTable->EndUpdate();
    MarkErrorControls();
}

// Rebuilds every row from the model, so any cell edit not yet written through OnTableCellChanged
// is lost.
void TFrameDeviceData::UpdateMessageTable()
{
    TFrameControlTable& table = *MessageTable;
    QStringList choices{QString::fromLatin1(kCustomPayload)};
    // Clearing before filling means that a newer device with an empty ASM list gets an empty
    // combo, not the custom entry.
    if (FDeviceHandler->CheckVersion(QString::fromLatin1(kPayloadTypeVersion)) != VC_Smaller) {
        choices.clear();
        for (const TASMMessage& row : GetASMMessages())
            choices << row.Title;
    }
    table.BeginUpdate();
    // The column is fixed: its title is a language text that may be empty like others.
    if (auto* parameter = dynamic_cast<TCtrlParamComboBox*>(table.Columns()[size_t(mcPayloadType)]->Parameter.get()))
        parameter->Items = choices;
    // Read before ClearRows, which would otherwise lose the selection.
    const int selectedRow = table.SelectedRow();
    const int selectedColumn = table.SelectedColumn();
    table.ClearRows();
    if (FDeviceData) {
        for (int32_t id : kMessageIDs) {
            const QList<TMessage>& list = *FDeviceData->MessageList(id);
            for (int32_t i = 0; i < list.size(); ++i) {
                // Taken before AddRow, so it is the index of the row about to be added.
                const int row = int(table.Rows().size());
                table.AddRow(MessageToRow(id, i, list[i]));
                QList<int> hidden;
                // List 6 hides nothing; list 21 hides removal, destination and payload cells; list
                // 8 hides the destination; list 25 always hides the payload type and, when
                // broadcast, the destination too.
                if (id == 21)
                    hidden = {mcRemove, mcDestination, mcPayloadType, mcPayload, mcPayloadEdit};
                else if (id == 8)
                    hidden = {mcDestination};
                else if (id == 25)
                    hidden = list[i].Addressed ? QList<int>{mcPayloadType} : QList<int>{mcDestination, mcPayloadType};
                for (int column : hidden)
                    table.SetVisible(column, row, false);
            }
        }
    }
    table.EndUpdate();
    const int rows = int(table.Rows().size());
    table.SetSelectedColumn(selectedColumn);
    // An out-of-range selection falls back to the last row: with 3 rows and row 5 selected before,
    // row 2 is selected. With no rows this selects -1.
    table.SetSelectedRow(selectedRow >= 0 && selectedRow < rows ? selectedRow : rows - 1);
    // Runs after the rebuild and overrides the payload cells' visibility for every row except list
    // 21.
    UpdatePayloadCells();
    FDeviceHandler->CheckErrors();
    MarkErrorControls();
}

void TFrameDeviceData::UpdatePayloadCells()
{
    for (int row = 0; row < int(MessageTable->Rows().size()); ++row) {
        // List 21 rows keep their payload cells hidden, as set in UpdateMessageTable.
        if (MessageTable->GetValue(mcMsg, row) == QLatin1String("21"))
            continue;
        // Type "0" is the custom payload, the only one with a payload text to show and edit.
        const bool custom = MessageTable->GetValue(mcPayloadType, row) == QLatin1String("0");
        MessageTable->SetVisible(mcPayload, row, custom);
        MessageTable->SetVisible(mcPayloadEdit, row, custom);
    }
}

// Returns -1 for a column outside the table, for a column that is not a combo, or for a text that
// is not among the items.
int TFrameDeviceData::GetComboItemIndex(int LCol, const QString& LText) const
{
    if (LCol < 0 || LCol >= int(MessageTable->Columns().size()))
        return -1;
    const auto* parameter = dynamic_cast<const TCtrlParamComboBox*>(MessageTable->Columns()[size_t(LCol)]->Parameter.get());
    return parameter ? int(parameter->Items.indexOf(LText)) : -1;
}

// Starts from the model's stored message, so fields that have no cell, such as Payload and
// Addressed, keep their stored values. Without a device the result is a default message.
TMessage TFrameDeviceData::RowToMessage(int LRow) const
{
    const TFrameControlTable& table = *MessageTable;
    TMessage msg;
    if (!FDeviceData)
        return msg;
    msg = FDeviceData->GetMessage(table.GetValue(mcMsg, LRow).toInt(), table.GetValue(mcIdx, LRow).toInt());
    const auto* access = dynamic_cast<const TCtrlParamComboBox*>(table.Columns()[size_t(mcAccess)]->Parameter.get());
    // The cell holds an index; an index outside the items gives QList::value's empty string.
    msg.ScheduleMode = TDeviceData::StrToScheduleMode(access->Items.value(table.GetValue(mcAccess, LRow).toInt()));
    ReadTime(table.GetValue(mcUTCA, LRow), msg.StartUTCHourA, msg.StartUTCMinuteA);
    ReadNumber(table.GetValue(mcSlotA, LRow), msg.StartSlotA);
    ReadNumber(table.GetValue(mcIntervalA, LRow), msg.SlotIntervalA);
    ReadTime(table.GetValue(mcUTCB, LRow), msg.StartUTCHourB, msg.StartUTCMinuteB);
    ReadNumber(table.GetValue(mcSlotB, LRow), msg.StartSlotB);
    ReadNumber(table.GetValue(mcIntervalB, LRow), msg.SlotIntervalB);
    // Blanks left by the mask become zeros first; a text that still does not convert gives 0.
    msg.DestinationMMSI = table.GetValue(mcDestination, LRow).replace(QLatin1Char(' '), QLatin1Char('0')).toUInt();
    msg.PayloadType = table.GetValue(mcPayloadType, LRow).toInt();
    return msg;
}

void TFrameDeviceData::OnTableCellChanged(int LCol, int LRow)
{
    // Labels change only by this page's own hand.
    if (!FDeviceData || LCol == mcPayload || LCol == mcMsg || LCol == mcIdx)
        return;
    // The row is read in full, so one changed cell writes all of the row's columns back to the
    // model.
    TMessage msg = RowToMessage(LRow);
    // A stored destination of more than nine digits is more than its cell can show: it stays
    // (and stays an error) until the user edits the cell itself.
    const TMessage stored = FDeviceData->GetMessage(MessageTable->GetValue(mcMsg, LRow).toInt(), MessageTable->GetValue(mcIdx, LRow).toInt());
    // Holds the stored value only while another cell is being edited.
    if (LCol != mcDestination && stored.DestinationMMSI > TDeviceHandler::kMaxMMSI)
        msg.DestinationMMSI = stored.DestinationMMSI;
    if (LCol == mcPayloadType) {
        // Only a new payload type replaces the payload; an edit of the schedule keeps it.
        msg.Payload = TDeviceData::CreateASMPayload(msg.PayloadType);
        // A non-zero (predefined) type is binary with 2 fill bits; the custom type 0 starts as a
        // non-binary text with 0 fill bits.
        msg.BinaryDataFlag = msg.PayloadType != 0;
        msg.FillBits = msg.PayloadType != 0 ? 2 : 0;
    }
    // The message is located by the list and index held in the row's label cells, not by the row's
    // position.
    FDeviceData->ChangeMessage(MessageTable->GetValue(mcMsg, LRow).toInt(), MessageTable->GetValue(mcIdx, LRow).toInt(), msg);
    // The payload is a label, so a new payload only shows once this page writes it.
    if (LCol == mcPayloadType)
        MessageTable->SetValue(mcPayload, LRow, msg.Payload);
    FDeviceHandler->CheckErrors();
    UpdatePayloadCells();
    MarkErrorControls();
}

void TFrameDeviceData::OnTableButtonPressed(int LCol, int LRow)
{
    if (LCol == mcRemove)
        RemoveMessageRow(LRow);
    else if (LCol == mcWizard)
        OpenScheduleWizard(LRow);
    else if (LCol == mcPayloadEdit)
        OpenPayloadEditor(LRow);
    // Runs even if the action did nothing, such as a cancelled dialog.
    FDeviceHandler->CheckErrors();
}

void TFrameDeviceData::RemoveMessageRow(int LRow)
{
    if (!FDeviceData)
        return;
    // The table is rebuilt through its deferred freeing: the pressed button outlives its click.
    FDeviceData->RemoveMessage(MessageTable->GetValue(mcMsg, LRow).toInt(), MessageTable->GetValue(mcIdx, LRow).toInt());
    UpdateMessageTable();
}

// An index of -1 (nothing chosen) or one past the kind table does nothing. If AddMessage refuses,
// the table is left as it is.
void TFrameDeviceData::btnMessageAddClick()
{
    const int kind = boxAtoNMessages->currentIndex();
    if (!FDeviceData || kind < 0 || kind >= int(std::size(kKinds)))
        return;
    TMessage msg = TDeviceData::DefaultMessage(false);
    msg.Addressed = kKinds[kind].Addressed;
    if (FDeviceData->AddMessage(kKinds[kind].MsgID, msg))
        UpdateMessageTable();
}

// List and index are narrowed to 8 bits. Without a device the schedule data stays default.
TMsgTableEntry TFrameDeviceData::RowEntry(int LRow) const
{
    TMsgTableEntry entry;
    entry.MsgID = uint8_t(MessageTable->GetValue(mcMsg, LRow).toUInt());
    entry.MsgIdx = uint8_t(MessageTable->GetValue(mcIdx, LRow).toUInt());
    entry.Row = LRow;
    if (FDeviceData)
        entry.ScheduleData = FDeviceData->GetMessage(entry.MsgID, entry.MsgIdx);
    return entry;
}

void TFrameDeviceData::OpenScheduleWizard(int LRow)
{
    // A failure while the dialog is open or its result is stored leaves the model's message.
    try {
        // Held across the modal dialog so the result can be checked against the device that is
        // current when the dialog closes.
        TDeviceData* device = FDeviceData;
        if (!device)
            return;
        // The list index is fixed when the dialog opens; the result is written back to that index.
        const TMsgTableEntry entry = RowEntry(LRow);
        TFormAtoNScheduleWizard wizard(this);
        wizard.SetMessageData(entry.ScheduleData);
        // The device may have gone while the dialog was open (the list replaced by a late reply).
        if (ShowModal(wizard) != QDialog::Accepted || FDeviceData != device)
            return;
        device->ChangeMessage(entry.MsgID, entry.MsgIdx, wizard.MessageData());
        UpdateMessageTable();
    } catch (...) {
    }
}

void TFrameDeviceData::OpenPayloadEditor(int LRow)
{
    try {
        // As in OpenScheduleWizard, the device is held so a device replaced during the dialog gets
        // no result.
        TDeviceData* device = FDeviceData;
        if (!device)
            return;
        TMsgTableEntry entry = RowEntry(LRow);
        // A custom type with no payload yet opens in text mode, whatever binary flag was stored.
        if (entry.ScheduleData.PayloadType == 0 && entry.ScheduleData.Payload.isEmpty())
            entry.ScheduleData.BinaryDataFlag = false;
        TFormPayloadEdit editor(this);
        editor.setWindowTitle(FLanguage->GetValue(QStringLiteral("EditPayload"), QStringLiteral("EditPayload")));
        // Opens on the tab last used in an accepted edit; FPayloadEditTab is only updated on
        // accept.
        editor.FramePayloadEdit()->tabMain()->setCurrentIndex(FPayloadEditTab);
        editor.SetMaxBinaryLen(PayloadBitLimit(entry.MsgID, entry.ScheduleData));
        editor.SetMessageData(entry.ScheduleData);
        if (ShowModal(editor) != QDialog::Accepted || FDeviceData != device)
            return;
        FPayloadEditTab = editor.FramePayloadEdit()->tabMain()->currentIndex();
        device->ChangeMessage(entry.MsgID, entry.MsgIdx, editor.MessageData());
        UpdateMessageTable();
    } catch (...) {
    }
}
