#include "ui/pages/FrameSingleMessage.h"

#include "core/EncapsulatedData.h"
#include "core/HelperFunctions.h"
#include "ui/controls/ControlState.h"
#include "ui/controls/ControlTable.h"
#include "ui/controls/EditGuard.h"
#include "ui/pages/FramePayloadEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr int kButtonColumnWidth = 120;
constexpr int kTopRowStretch = 4;
constexpr int kFieldRowHeight = 25;
constexpr int kMEBRowHeight = 60;
constexpr int kTextMinimumHeight = 48; // three lines of sentences or payload
constexpr int kCompactMargin = 2;
constexpr int kMEBFontSize = 9;
constexpr int kChannels = 4;
const char* const kDestMask = "000000000; "; // nine digits; blanks count as zeros
const QString kSampleABM = QStringLiteral("!AIABM,1,1,0,211378120,1,6,1BCDEF,0*0B");
const QString kKeyMainSection = QStringLiteral("Main");
const QString kKeyPayloadEditTab = QStringLiteral("PayloadEditTab");

QString Key(const char* key)
{
    return QString::fromLatin1(key);
}

// A stored number into a list's or page control's index; a bad or out-of-range one changes nothing.
template <class TBox>
bool SetIndexFrom(TBox* box, const QString& value)
{
    bool ok = false;
    const int index = value.toInt(&ok);
    if (!ok || index < 0 || index >= box->count())
        return false;
    box->setCurrentIndex(index);
    return true;
}

// A destination as the edit keeps it: up to nine digits, blanks standing for zeros.
bool IsDestText(const QString& text)
{
    static const QRegularExpression destination(QStringLiteral("^[0-9 ]{1,9}$"));
    return destination.match(text).hasMatch() && !text.trimmed().isEmpty();
}

// An armoured payload: every character one of the armouring alphabet.
bool IsPayload(const QString& text)
{
    return !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), [](QChar c) {
        return TEncapsulatedData::ArmourChar(TEncapsulatedData::ArmourValue(c)) == c;
    });
}
} // namespace

TFrameSingleMessage::TFrameSingleMessage(QWidget* owner)
    : QWidget(owner)
{
    setObjectName(QStringLiteral("FrameSingleMessage"));
    BuildControls();
    FLoadingSettings = false;
    FLanguage = TLanguage::GetInstance();
    FLanguage->Attach(this);
    FSettings = TSettings::GetInstance();
    FSettings->Attach(this);
    FDeviceHadler = TDeviceHandler::GetInstance();
    UpdateSourceMMSI();
    const auto& devices = FDeviceHadler->Devices();
    FSingleMsg = TSingleMessage{};
    FSingleMsg.Valid = true;
    FSingleMsg.SourceMMSI = devices.empty() ? 0 : uint32_t(devices.front()->MMSI);
    FSingleMsg.MsgID = 6;
    FSingleMsg.Addressed = true;
    UpdateMsgIDControls();
    UpdateControls();
    FFramePayloadEdit->OnDataChanged = [this](QObject*) { OnDataChanged(); };
    UpdateMaxBinaryLen();
    LanguageChanged();
}

TFrameSingleMessage::~TFrameSingleMessage()
{
    FSendCallback = nullptr;
    FFramePayloadEdit->OnDataChanged = nullptr;
    TDeviceHandler::ReleaseInstance();
    FLanguage->Detach(this);
    TLanguage::ReleaseInstance();
    FSettings->Remove(this);
    TSettings::ReleaseInstance();
}

void TFrameSingleMessage::BuildControls()
{
    // The page scrolls rather than stretch the window: the payload editor alone is tall.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("sbSingleMessage"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll);
    auto* content = new QWidget(scroll);
    scroll->setWidget(content);
    auto* grid = new QGridLayout(content);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setColumnStretch(0, 1);
    grid->setColumnMinimumWidth(1, kButtonColumnWidth);
    // The message takes the height the window gives beyond the sentences to convert.
    grid->setRowStretch(0, kTopRowStretch);
    grid->setRowStretch(1, 1);

    grpSingleMessage = new QGroupBox(QStringLiteral("Single Message"), this);
    grpSingleMessage->setObjectName(QStringLiteral("grpSingleMessage"));
    auto* fields = new QGridLayout(grpSingleMessage);
    fields->setObjectName(QStringLiteral("grdSingleMessage"));
    // Narrow margins and spacing: the whole page shows in a window of a 1600 x 1000 desktop.
    fields->setContentsMargins(kCompactMargin * 2, kCompactMargin, kCompactMargin * 2, kCompactMargin);
    fields->setVerticalSpacing(kCompactMargin);
    for (int r = 0; r < 4; ++r)
        fields->setRowMinimumHeight(r, kFieldRowHeight);
    fields->setRowStretch(4, 1);
    fields->setRowMinimumHeight(5, kMEBRowHeight);
    auto label = [this](const char* name, const char* text) {
        auto* l = new QLabel(QString::fromLatin1(text), grpSingleMessage);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    lblMsgID = label("lblMsgID", "Message ID:");
    FBoxMsgID = new QComboBox(grpSingleMessage);
    FBoxMsgID->setObjectName(QStringLiteral("boxMsgID"));
    FBoxMsgID->addItems({QStringLiteral("6"), QStringLiteral("8"), QStringLiteral("25")});
    FBoxMsgID->setCurrentIndex(0);
    lblSource = label("lblSource", "Source MMSI:");
    FBoxSourceMMSI = new QComboBox(grpSingleMessage);
    FBoxSourceMMSI->setObjectName(QStringLiteral("boxSourceMMSI"));
    FBoxEnDestMMSI = new QCheckBox(QStringLiteral("Destination MMSI:"), grpSingleMessage);
    FBoxEnDestMMSI->setObjectName(QStringLiteral("boxEnDestMMSI"));
    FFlDestMMSI = new QLineEdit(grpSingleMessage);
    FFlDestMMSI->setObjectName(QStringLiteral("flDestMMSI"));
    TFrameControlTable::SetInputMask(FFlDestMMSI, QString::fromLatin1(kDestMask));
    lblCHannel = label("lblCHannel", "Channel:");
    FBoxChannel = new QComboBox(grpSingleMessage);
    FBoxChannel->setObjectName(QStringLiteral("boxChannel"));
    for (int i = 0; i < kChannels; ++i)
        FBoxChannel->addItem(QString::number(i));
    FBoxChannel->setCurrentIndex(0);
    lblData = label("lblData", "Data:");
    FFramePayloadEdit = new TFramePayloadEdit(grpSingleMessage);
    FFramePayloadEdit->setObjectName(QStringLiteral("FramePayloadEdit"));
    lblMEB = label("lblMEB", "MEB Sentences:");
    FReMEBSentence = new QPlainTextEdit(grpSingleMessage);
    FReMEBSentence->setObjectName(QStringLiteral("reMEBSentence"));
    FReMEBSentence->setReadOnly(true);
    FReMEBSentence->setFont(QFont(QStringLiteral("Segoe UI"), kMEBFontSize));
    FReMEBSentence->setMinimumHeight(kMEBRowHeight);
    FFramePayloadEdit->layout()->setContentsMargins(0, 0, 0, 0);
    FFramePayloadEdit->reDataText()->setMinimumHeight(kTextMinimumHeight);
    const QList<QWidget*> rows[] = {{lblMsgID, FBoxMsgID},        {lblSource, FBoxSourceMMSI},
                                    {FBoxEnDestMMSI, FFlDestMMSI}, {lblCHannel, FBoxChannel},
                                    {lblData, FFramePayloadEdit},  {lblMEB, FReMEBSentence}};
    for (int r = 0; r < 6; ++r) {
        fields->addWidget(rows[r][0], r, 0, Qt::AlignLeft | Qt::AlignTop);
        fields->addWidget(rows[r][1], r, 1);
    }

    grpABMToMEB = new QGroupBox(QStringLiteral("ABM or BBM Sentences"), this);
    grpABMToMEB->setObjectName(QStringLiteral("grpABMToMEB"));
    auto* abmLayout = new QVBoxLayout(grpABMToMEB);
    abmLayout->setContentsMargins(2, 2, 2, 2);
    FReABM = new QPlainTextEdit(grpABMToMEB);
    FReABM->setObjectName(QStringLiteral("reABM"));
    FReABM->setPlainText(kSampleABM);
    FReABM->setMinimumHeight(kTextMinimumHeight);
    abmLayout->addWidget(FReABM);

    FBtnSend = new QPushButton(QStringLiteral("Send"), this);
    FBtnSend->setObjectName(QStringLiteral("btnSend"));
    FBtnConvert = new QPushButton(QStringLiteral("Convert"), this);
    FBtnConvert->setObjectName(QStringLiteral("btnConvert"));
    grid->addWidget(grpSingleMessage, 0, 0);
    grid->addWidget(FBtnSend, 0, 1, Qt::AlignTop);
    grid->addWidget(grpABMToMEB, 1, 0);
    grid->addWidget(FBtnConvert, 1, 1, Qt::AlignTop);

    // A drop-down list reports the user's choice only; the check box and the edit any change.
    connect(FBoxMsgID, &QComboBox::activated, this, [this] { boxMsgIDChange(); });
    connect(FBoxSourceMMSI, &QComboBox::activated, this, [this] { OnDataChanged(); });
    connect(FBoxChannel, &QComboBox::activated, this, [this] { OnDataChanged(); });
    connect(FBoxEnDestMMSI, &QCheckBox::toggled, this, [this] { boxEnDestMMSIClick(); });
    connect(FFlDestMMSI, &QLineEdit::textChanged, this, [this] { OnDataChanged(); });
    connect(FBtnSend, &QPushButton::clicked, this, [this] { btnSendClick(); });
    connect(FBtnConvert, &QPushButton::clicked, this, [this] { btnConvertClick(); });
}

// ---------------------------------------------------------------------------------------------
// Events

void TFrameSingleMessage::OnDataChanged()
{
    if (FLoadingSettings || FUpdatingControls)
        return;
    // The sentences first, so that the bit budget follows the message kind now chosen.
    UpdateMEB();
    UpdateMaxBinaryLen();
}

void TFrameSingleMessage::boxMsgIDChange()
{
    OnDataChanged();
    UpdateMsgIDControls();
}

void TFrameSingleMessage::boxEnDestMMSIClick()
{
    TControlState::SetEnabled(FFlDestMMSI, FBoxEnDestMMSI->isChecked());
    OnDataChanged();
}

void TFrameSingleMessage::btnConvertClick()
{
    QString text = FReABM->toPlainText();
    text.remove(QLatin1Char('\r'));
    const auto& devices = FDeviceHadler->Devices();
    const uint32_t source = devices.empty() ? 0 : uint32_t(devices.front()->MMSI);
    FSingleMsg = ConvertABMBBM(text.split(QLatin1Char('\n')), source);
    UpdateControls();
    UpdateMsgIDControls();
}

void TFrameSingleMessage::btnSendClick()
{
    // Nothing to send runs no queue: it would end "Ok" with nothing sent. The sentences' box shows
    // why; a conversion that failed had left the last message's sentences there.
    if (MEBRecords().isEmpty()) {
        const QString why = FSingleMsg.Valid ? kInvalidData : kInvalidMessage;
        ShowMEBText(why);
        if (OnNotSent)
            OnNotSent(FLanguage->GetValue(kSection, QStringLiteral("NothingSent")) + QStringLiteral(": ") + why);
        return;
    }
    if (FSendCallback)
        FSendCallback();
}

// ---------------------------------------------------------------------------------------------
// Controls and message

void TFrameSingleMessage::UpdateMEB()
{
    FSingleMsg.Valid = true;
    bool ok = false;
    const uint32_t source = FBoxSourceMMSI->currentText().toUInt(&ok);
    // A hosted device whose MMSI has more than nine digits is in error: no source to send from.
    if (ok && source <= TDeviceHandler::kMaxMMSI && FBoxSourceMMSI->currentIndex() >= 0)
        FSingleMsg.SourceMMSI = source;
    else
        FSingleMsg.Valid = false;
    // The destination is kept while it is not used too, so that it survives until it is.
    QString dest = FFlDestMMSI->displayText();
    dest.replace(QLatin1Char(' '), QLatin1Char('0'));
    const uint32_t destMMSI = dest.toUInt(&ok);
    if (ok)
        FSingleMsg.DestMMSI = destMMSI;
    else if (FBoxEnDestMMSI->isChecked())
        FSingleMsg.Valid = false;
    const uint msgID = FBoxMsgID->currentText().toUInt(&ok);
    if (ok && msgID <= 0xFF)
        FSingleMsg.MsgID = uint8_t(msgID);
    else
        FSingleMsg.Valid = false;
    FSingleMsg.Channel = uint8_t(std::max(0, FBoxChannel->currentIndex()));
    const TMessage& payload = FFramePayloadEdit->MessageData();
    FSingleMsg.Data = payload.Payload;
    FSingleMsg.FillBits = payload.FillBits;
    FSingleMsg.DACFI = payload.BinaryDataFlag;
    FSingleMsg.Addressed = FBoxEnDestMMSI->isChecked();
    ShowMEBText(FSingleMsg.Valid ? BuildMEBSentences(BuildMEBRecords(FSingleMsg)) : kInvalidMessage);
}

void TFrameSingleMessage::ShowMEBText(const QString& LText)
{
    FMEBText = LText;
    QString shown = FMEBText;
    shown.remove(QLatin1Char('\r'));
    if (shown.endsWith(QLatin1Char('\n')))
        shown.chop(1);
    FReMEBSentence->setPlainText(shown);
}

void TFrameSingleMessage::UpdateMsgIDControls()
{
    // Message 6 is always addressed, 8 never; 25 as the check box says.
    bool choice = false;
    switch (FSingleMsg.MsgID) {
    case 6:
    case 8:
        FBoxEnDestMMSI->setChecked(FSingleMsg.MsgID == 6);
        break;
    case 25:
        choice = true;
        break;
    default:
        return;
    }
    TControlState::SetEnabled(FBoxEnDestMMSI, choice);
    TControlState::SetEnabled(FFlDestMMSI, choice ? FSingleMsg.Addressed : FBoxEnDestMMSI->isChecked());
}

void TFrameSingleMessage::UpdateMaxBinaryLen()
{
    FFramePayloadEdit->SetMaxBinaryLen(BitBudget(FSingleMsg.MsgID));
}

void TFrameSingleMessage::SetDestText(const QString& LText)
{
    TEditGuard::ShowText(FFlDestMMSI, LText);
}

void TFrameSingleMessage::ShowPayload(bool LDACFI, const QString& LPayload, uint8_t LFillBits)
{
    TMessage msg;
    msg.ScheduleMode = SM_FATDMA;
    msg.BinaryDataFlag = LDACFI;
    msg.Payload = LPayload;
    msg.FillBits = LFillBits;
    FFramePayloadEdit->SetMessageData(msg);
}

void TFrameSingleMessage::UpdateControls()
{
    if (!FSingleMsg.Valid)
        return;
    // The controls' own change events would read the half-filled controls back into the message.
    const TSingleMessage msg = FSingleMsg;
    FUpdatingControls = true;
    const int source = FBoxSourceMMSI->findText(MMSIText(msg.SourceMMSI));
    FBoxSourceMMSI->setCurrentIndex(source >= 0 ? source : (FBoxSourceMMSI->count() > 0 ? 0 : -1));
    // Padded as the list shows MMSIs: the mask would otherwise read a short number's blanks as zeros.
    SetDestText(MMSIText(msg.DestMMSI));
    const int msgID = FBoxMsgID->findText(QString::number(msg.MsgID));
    FBoxMsgID->setCurrentIndex(std::max(0, msgID));
    if (msg.Channel < kChannels)
        FBoxChannel->setCurrentIndex(msg.Channel);
    ShowPayload(msg.DACFI, msg.Data, msg.FillBits);
    FUpdatingControls = false;
    UpdateMEB();
}

void TFrameSingleMessage::UpdateSourceMMSI()
{
    const QString remembered = FBoxSourceMMSI->currentIndex() >= 0 ? FBoxSourceMMSI->currentText() : QString();
    const QString chosen = FLoadingSettings && !FLoadedSource.isEmpty() ? FLoadedSource : remembered;
    FBoxSourceMMSI->clear();
    for (const auto& device : FDeviceHadler->Devices())
        FBoxSourceMMSI->addItem(MMSIText(device->MMSI));
    const int index = FBoxSourceMMSI->findText(chosen);
    FBoxSourceMMSI->setCurrentIndex(index >= 0 ? index : (FBoxSourceMMSI->count() > 0 ? 0 : -1));
    // A list that was empty (before the first device came) must not leave the invalid text standing.
    OnDataChanged();
}

// ---------------------------------------------------------------------------------------------
// Settings and language

void TFrameSingleMessage::SettingsLoaded()
{
    FLoadingSettings = true;
    auto get = [this](const char* key) { return FSettings->GetSetting(kSection, Key(key)); };
    // A value counts as taken where it is used; the source is chosen among the stations read later,
    // and counts with them.
    auto accept = [this](bool LAccepted) { return FSettings->Accept(LAccepted); };
    accept(SetIndexFrom(FBoxMsgID, get("MsgIDIdx")));
    FLoadedSource = get("SourceMMSI");
    const int source = FBoxSourceMMSI->findText(FLoadedSource);
    if (source >= 0)
        FBoxSourceMMSI->setCurrentIndex(source);
    const QString dest = get("DestMMSI");
    SetDestText(dest);
    accept(IsDestText(dest));
    const QString addressed = get("Addressed");
    FBoxEnDestMMSI->setChecked(THelperFunctions::StrToBool(addressed));
    accept(THelperFunctions::IsBoolStr(addressed));
    accept(SetIndexFrom(FBoxChannel, get("Channel")));
    const QString dacfiText = get("UseDACFI");
    const bool dacfi = THelperFunctions::StrToBool(dacfiText);
    accept(THelperFunctions::IsBoolStr(dacfiText));
    const QString payload = get("Payload");
    accept(IsPayload(payload));
    bool ok = false;
    const uint fillBits = get("FillBits").toUInt(&ok);
    accept(ok && fillBits < TFramePayloadEdit::kBitsPerChar && IsPayload(payload)); // bits of a payload only
    const QString sentences = get("ABMBBMSentences");
    FReABM->setPlainText(sentences);
    accept(!sentences.isEmpty());
    // The payload's tab is a view key, as the window's own are: a user's file leaves it as it is.
    if (!SkipViewKeys || !SkipViewKeys())
        accept(SetIndexFrom(FFramePayloadEdit->tabMain(), FSettings->GetSetting(kKeyMainSection, kKeyPayloadEditTab)));
    ShowPayload(dacfi, payload, ok && fillBits < TFramePayloadEdit::kBitsPerChar ? uint8_t(fillBits) : 0);
}

void TFrameSingleMessage::saveSettings()
{
    auto set = [this](const char* key, const QString& value) { FSettings->SetSetting(kSection, Key(key), value); };
    const TMessage& payload = FFramePayloadEdit->MessageData();
    set("MsgIDIdx", QString::number(FBoxMsgID->currentIndex()));
    set("SourceMMSI", FBoxSourceMMSI->currentIndex() >= 0 ? FBoxSourceMMSI->currentText() : QString());
    set("DestMMSI", FFlDestMMSI->displayText());
    set("Addressed", THelperFunctions::BoolToStr(FBoxEnDestMMSI->isChecked()));
    set("Channel", QString::number(FBoxChannel->currentIndex()));
    set("UseDACFI", THelperFunctions::BoolToStr(payload.BinaryDataFlag));
    set("Payload", payload.Payload);
    set("FillBits", QString::number(payload.FillBits));
    set("ABMBBMSentences", FReABM->toPlainText());
    const int tab = FFramePayloadEdit->tabMain()->currentIndex();
    FSettings->SetSetting(kKeyMainSection, kKeyPayloadEditTab, QString::number(tab));
}

void TFrameSingleMessage::loadFinished()
{
    UpdateSourceMMSI(); // the device list is read by now: the stored source can be chosen
    FLoadedSource.clear();
    FLoadingSettings = false;
    UpdateMEB();
    UpdateMaxBinaryLen();
    // The kind's rules over the stored check state: a message 6 stays addressed, an 8 broadcast.
    UpdateMsgIDControls();
}

void TFrameSingleMessage::LanguageChanged()
{
    auto text = [this](const char* section, const char* key) {
        return FLanguage->GetValue(QString::fromLatin1(section), QString::fromLatin1(key));
    };
    const QString colon = QStringLiteral(":");
    grpSingleMessage->setTitle(text("SingleMessage", "SingleMessage"));
    lblMsgID->setText(text("GeneralAIS", "MessageID") + colon);
    lblSource->setText(text("GeneralAIS", "SourceMMSI") + colon);
    FBoxEnDestMMSI->setText(text("GeneralAIS", "DestMMSI") + colon);
    lblCHannel->setText(text("General", "Channel") + colon);
    lblData->setText(text("EditPayload", "Data") + colon);
    FBtnSend->setText(text("General", "Send"));
    lblMEB->setText(text("SingleMessage", "MEBSentences") + colon);
    FBtnConvert->setText(text("SingleMessage", "Convert"));
    // A caption of its own: the single message group's text would name the wrong box.
    grpABMToMEB->setTitle(text("SingleMessage", "ABMBBMSentences"));
    const QString channel = text("General", "Channel");
    FBoxChannel->setItemText(0, QStringLiteral("0 = ") + text("SingleMessage", "ChNoPref"));
    FBoxChannel->setItemText(1, QStringLiteral("1 = ") + channel + QStringLiteral(" A"));
    FBoxChannel->setItemText(2, QStringLiteral("2 = ") + channel + QStringLiteral(" B"));
    FBoxChannel->setItemText(3, QStringLiteral("3 = ") + text("SingleMessage", "ChBothChannels"));
}
