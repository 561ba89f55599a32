/*
 * Edits a message payload in two views, a one-line text editor and a bit-counted hex grid,
 * optionally behind DAC and FI counters, and shows the armoured result read-only. Each edit
 * reaches OnLocalDataChanged, which encodes the active tab through TEncapsulatedData into
 * FMessageData and raises OnDataChanged. ShowMessageData goes the other way and decodes
 * FMessageData into every control. FSemUpdate is the shared guard: while code fills controls it
 * makes the change handlers return, so a refresh does not re-encode itself. SetMaxBinaryLen gives
 * a bit budget that ApplyBitLimit narrows while DAC and FI are checked, and LimitText and BitCount
 * keep both views within it.
 */
#include "ui/pages/FramePayloadEdit.h"

#include "core/EncapsulatedData.h"
#include "ui/controls/ControlState.h"
#include "ui/controls/EditGuard.h"
#include "ui/controls/HelpTopic.h"
#include "ui/controls/TabOrder.h"
#include "ui/controls/UpDownCounter.h"
#include "ui/editors/HexGrid.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLoggingCategory>
#include <QMimeData>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The threshold is QtWarningMsg, so the qCDebug of each sender's class in OnLocalDataChanged stays
// silent unless logging rules enable this category.
Q_LOGGING_CATEGORY(lcPayloadEdit, "brelwick.payloadedit", QtWarningMsg)

constexpr int kCounterWidth = 80;
// Maximum height of the read-only encoded box, so that the data tabs get the spare height.
constexpr int kEncodedHeight = 64;

const QString kTopicDACFI = QStringLiteral("Vantorix_EditPayload.htm#DACAndFI");
const QString kTopicTextView = QStringLiteral("Vantorix_EditPayload.htm#TextView");
const QString kTopicBinaryView = QStringLiteral("Vantorix_EditPayload.htm#BinaryView");

// Every counter starts at 0 with the range 0 to LMax and the fixed width that the DAC to FI
// spacing is derived from.
TUpDownCounter* NewCounter(const QString& LName, int LMax, QWidget* parent)
{
    auto* counter = new TUpDownCounter(parent);
    counter->setObjectName(LName);
    counter->SetMinValue(0);
    counter->SetMaxValue(LMax);
    counter->SetValueInt(0);
    counter->setFixedWidth(kCounterWidth);
    return counter;
}

QLabel* NewLabel(const QString& LName, const QString& LText, QWidget* parent)
{
    auto* label = new QLabel(LText, parent);
    label->setObjectName(LName);
    return label;
}

QGroupBox* NewGroup(const QString& LName, const QString& LTitle, QWidget* parent)
{
    auto* group = new QGroupBox(LTitle, parent);
    group->setObjectName(LName);
    return group;
}

} // namespace

// ---- TPayloadTextEdit ----

TPayloadTextEdit::TPayloadTextEdit(QWidget* parent)
    : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
}

bool TPayloadTextEdit::Encodable(QChar c)
{
    // Asked of the armouring itself: it reads only the low 8 bits of a character and folds the codes
    // above "_" onto the capitals, so any other character would be sent as a different one.
    const QString typed(c);
    const TED_Encoded encoded = TEncapsulatedData::Encode(typed);
    // The round trip must give back the typed character upper-cased. A lower-case letter comes
    // back as its capital and passes, while a character the encoder marks invalid or maps onto
    // another one fails the comparison.
    return encoded.Valid && TEncapsulatedData::Decode(encoded.Data, false, 0).Text == typed.toUpper();
}

QString TPayloadTextEdit::EncodableText(const QString& text)
{
    QString kept;
    kept.reserve(text.size());
    // Drops refused characters one by one instead of rejecting the whole string, so a paste keeps
    // every character the armouring takes, in order.
    for (QChar c : text)
        if (Encodable(c))
            kept += c;
    return kept;
}

void TPayloadTextEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept(); // the text stays one line, and the dialog around it stays open
        return;
    }
    // Control keys type nothing anyway; a printable character outside the armouring is refused.
    const QString text = event->text();
    // The first character only decides whether this is a printable key. The whole text must then
    // survive filtering, and if any character of it would be removed, the key never reaches the
    // base class.
    if (!text.isEmpty() && text.at(0).isPrint() && EncodableText(text) != text)
        return;
    QPlainTextEdit::keyPressEvent(event);
}

void TPayloadTextEdit::insertFromMimeData(const QMimeData* source)
{
    // Replaces the base insertion: only the filtered text goes in at the cursor, and a source
    // without text inserts nothing.
    if (source->hasText())
        insertPlainText(EncodableText(source->text()));
}

// ---- TFramePayloadEdit ----

TFramePayloadEdit::TFramePayloadEdit(QWidget* owner)
    : QWidget(owner)
{
    setObjectName(QStringLiteral("FramePayloadEdit"));
    // BuildControls must run first because every handler below is attached to its controls.
    // ShowDACFIEnabled(false) then greys the DAC and FI controls to match the unchecked box.
    BuildControls();
    FSemUpdate = false;
    ShowDACFIEnabled(false);
    // Each editing control reports through OnLocalDataChanged with itself as Sender. The bit
    // counter goes through OnBinLenChanged first, so the grid is resized before encoding.
    FUdDAC->OnChanged = [this](QObject* Sender) { OnLocalDataChanged(Sender); };
    FUdFI->OnChanged = [this](QObject* Sender) { OnLocalDataChanged(Sender); };
    FUdNumberOfBits->OnChanged = [this](QObject*) { OnBinLenChanged(); };
    FHgrdData->OnChanged = [this](QObject* Sender) { OnLocalDataChanged(Sender); };
    connect(FReDataText, &QPlainTextEdit::textChanged, this, [this] { OnLocalDataChanged(FReDataText); });
    // A toggle changes the bit limit as well as the encoding, so it goes through ModeChanged
    // rather than straight to OnLocalDataChanged.
    connect(FBoxDACFI, &QCheckBox::toggled, this, [this] { ModeChanged(); });
    // A tab the user changes leaves the focus on the bar, as the main window's tabs do: not on the
    // bit counter, which a key would then change.
    TTabOrder::FocusableTabBar(FTabMain);
    connect(FTabMain, &QTabWidget::currentChanged, this, [this] {
        // The same message in the other view: what was typed in either stays undoable.
        const TEditGuard::TRefresh refresh;
        ShowMessageData();
        TTabOrder::FocusTabBar(FTabMain);
    });
    // The immediate LanguageChanged call replaces the English texts set in BuildControls. The
    // destructor pairs this with Detach and ReleaseInstance.
    FLanguage = TLanguage::GetInstance();
    FLanguage->Attach(this);
    LanguageChanged();
}

TFramePayloadEdit::~TFramePayloadEdit()
{
    // The children outlive this part of the frame: their reports must not reach it.
    FHgrdData->OnChanged = nullptr;
    FUdDAC->OnChanged = nullptr;
    FUdFI->OnChanged = nullptr;
    FUdNumberOfBits->OnChanged = nullptr;
    disconnect(FReDataText, nullptr, this, nullptr);
    disconnect(FTabMain, nullptr, this, nullptr);
    disconnect(FBoxDACFI, nullptr, this, nullptr);
    FLanguage->Detach(this);
    TLanguage::ReleaseInstance();
}

void TFramePayloadEdit::BuildControls()
{
    // Builds three stacked groups: the DAC/FI header with its checkbox and help button, the data
    // group with the Text and Binary tabs, and the read-only encoded view. Only the data group
    // gets stretch, so it takes the spare height.
    auto* main = new QVBoxLayout(this);

    grpDACFI = NewGroup(QStringLiteral("grpDACFI"), QString(), this);
    auto* dacfi = new QVBoxLayout(grpDACFI);
    auto* title = new QHBoxLayout;
    FBoxDACFI = new QCheckBox(QStringLiteral("Use DAC and FI"), grpDACFI);
    FBoxDACFI->setObjectName(QStringLiteral("boxDACFI"));
    auto* pnlDACFIHelp = new QWidget(grpDACFI);
    pnlDACFIHelp->setObjectName(QStringLiteral("pnlDACFIHelp"));
    auto* helpLayout = new QHBoxLayout(pnlDACFIHelp);
    helpLayout->setContentsMargins(0, 0, 0, 0);
    imgUseDACFI = THelpTopic::CreateButton(pnlDACFIHelp, QStringLiteral("imgUseDACFI"), kTopicDACFI);
    helpLayout->addWidget(imgUseDACFI);
    title->addWidget(FBoxDACFI);
    title->addStretch(1);
    title->addWidget(pnlDACFIHelp);
    dacfi->addLayout(title);
    auto* numbers = new QHBoxLayout;
    lblDAC = NewLabel(QStringLiteral("lblDAC"), QStringLiteral("DAC:"), grpDACFI);
    FUdDAC = NewCounter(QStringLiteral("udDAC"), kMaxDAC, grpDACFI);
    lblFI = NewLabel(QStringLiteral("lblFI"), QStringLiteral("FI:"), grpDACFI);
    FUdFI = NewCounter(QStringLiteral("udFI"), kMaxFI, grpDACFI);
    numbers->addWidget(lblDAC);
    numbers->addWidget(FUdDAC);
    // The gap between the two counters is a quarter of a counter width: 80 / 4 = 20 pixels.
    numbers->addSpacing(kCounterWidth / 4);
    numbers->addWidget(lblFI);
    numbers->addWidget(FUdFI);
    numbers->addStretch(1);
    dacfi->addLayout(numbers);
    main->addWidget(grpDACFI);

    grpData = NewGroup(QStringLiteral("grpData"), QStringLiteral("Data"), this);
    auto* data = new QVBoxLayout(grpData);
    auto* dataHelp = new QHBoxLayout;
    // The topic is chosen each time the button is used, so on the binary tab it opens the
    // binary-view topic.
    imgHelpData = THelpTopic::CreateButton(grpData, QStringLiteral("imgHelpData"), [this] {
        return FTabMain->currentIndex() == kBinaryTab ? kTopicBinaryView : kTopicTextView;
    });
    dataHelp->addStretch(1);
    dataHelp->addWidget(imgHelpData);
    data->addLayout(dataHelp);
    FTabMain = new QTabWidget(grpData);
    FTabMain->setObjectName(QStringLiteral("tabMain"));
    // The tab pages get no parent here; addTab reparents them into the tab widget.
    tabText = new QWidget;
    tabText->setObjectName(QStringLiteral("tabText"));
    auto* text = new QVBoxLayout(tabText);
    FReDataText = new TPayloadTextEdit(tabText);
    FReDataText->setObjectName(QStringLiteral("reDataText"));
    text->addWidget(FReDataText);
    tabBinary = new QWidget;
    tabBinary->setObjectName(QStringLiteral("tabBinary"));
    auto* binary = new QVBoxLayout(tabBinary);
    auto* bits = new QHBoxLayout;
    lblNumberOfBits = NewLabel(QStringLiteral("lblNumberOfBits"), QStringLiteral("Number of Bits:"), tabBinary);
    // The limit given here holds until ApplyBitLimit replaces it from SetMaxBinaryLen or a toggle
    // of the box.
    FUdNumberOfBits = NewCounter(QStringLiteral("udNumberOfBits"), kMaxBitsAtCreation, tabBinary);
    bits->addWidget(lblNumberOfBits);
    bits->addWidget(FUdNumberOfBits);
    bits->addStretch(1);
    binary->addLayout(bits);
    FHgrdData = new THexGrid(tabBinary);
    FHgrdData->setObjectName(QStringLiteral("hgrdData"));
    binary->addWidget(FHgrdData, 1);
    FTabMain->addTab(tabText, QStringLiteral("Text"));
    FTabMain->addTab(tabBinary, QStringLiteral("Binary"));
    data->addWidget(FTabMain, 1);
    main->addWidget(grpData, 1);

    grpEncoded = NewGroup(QStringLiteral("grpEncoded"), QStringLiteral("Encoded Data"), this);
    auto* encoded = new QVBoxLayout(grpEncoded);
    FReEncoded = new QPlainTextEdit(grpEncoded);
    FReEncoded->setObjectName(QStringLiteral("reEncoded"));
    FReEncoded->setReadOnly(true);
    FReEncoded->setMaximumHeight(kEncodedHeight); // the data views take the room
    encoded->addWidget(FReEncoded);
    main->addWidget(grpEncoded);
}

// The tab indices kTextTab and kBinaryTab must match the addTab order in BuildControls, Text first
// and Binary second.
void TFramePayloadEdit::LanguageChanged()
{
    auto text = [this](const char* section, const char* key) {
        return FLanguage->GetValue(QString::fromLatin1(section), QString::fromLatin1(key));
    };
    FBoxDACFI->setText(text("EditPayload", "UseDACFI"));
    grpData->setTitle(text("EditPayload", "Data"));
    grpEncoded->setTitle(text("EditPayload", "EncodedData"));
    FTabMain->setTabText(kTextTab, text("EditPayload", "Text"));
    FTabMain->setTabText(kBinaryTab, text("EditPayload", "Binary"));
    imgUseDACFI->setToolTip(text("General", "GetHelp"));
    imgHelpData->setToolTip(text("General", "GetHelp"));
}

// ---------------------------------------------------------------------------------------------
// Message and limits

void TFramePayloadEdit::SetMessageData(const TMessage& value)
{
    // The whole message is stored, so fields this frame does not edit pass through, and then every
    // control is refreshed from it.
    FMessageData = value;
    ShowMessageData();
}

void TFramePayloadEdit::SetMaxBinaryLen(uint16_t value)
{
    // FBitBudget keeps the caller's value unchanged. The effective limit also depends on the
    // checkbox, so ApplyBitLimit recomputes it here and on each toggle.
    FBitBudget = value;
    ApplyBitLimit();
}

uint16_t TFramePayloadEdit::BitLimit(uint16_t LBudget, bool LDACFI)
{
    if (!LDACFI)
        return LBudget;
    // With a budget of 168 and DAC and FI in use, the data gets 168 - 16 = 152 bits. A budget of
    // 16 or less gives 0, so the unsigned subtraction never wraps.
    return LBudget > kIdentifierBits ? uint16_t(LBudget - kIdentifierBits) : 0;
}

void TFramePayloadEdit::ApplyBitLimit()
{
    FMaxBinaryLen = BitLimit(FBitBudget, FBoxDACFI->isChecked());
    // Only the counter's maximum follows the limit here; BitCount clamps whatever value the
    // counter reports.
    FUdNumberOfBits->SetMaxValue(FMaxBinaryLen);
}

int TFramePayloadEdit::BitCount() const
{
    // A limit of 0 leaves the counter without limits: the frame holds the count itself.
    return int(std::clamp<int64_t>(FUdNumberOfBits->ValueInt(), 0, FMaxBinaryLen));
}

void TFramePayloadEdit::LimitText()
{
    // A limit of 152 bits allows 152 / 6 = 25 whole characters; refused characters are removed
    // before the cut.
    const int limit = TextLimit(FMaxBinaryLen);
    // The characters as they stand: the plain text would show a no-break space as a blank, which
    // keeps it. Whichever way a character came in (an input method, code), the armouring must take it.
    const QString text = FReDataText->document()->toRawText();
    const QString kept = TPayloadTextEdit::EncodableText(text).left(limit);
    if (kept == text)
        return;
    QTextCursor cursor = FReDataText->textCursor();
    // Counting only the kept characters before the cursor puts it back after the same character it
    // followed. The min keeps it inside the text when the cut removed the tail.
    const qsizetype keptBefore = TPayloadTextEdit::EncodableText(text.left(cursor.position())).size();
    const int position = int(std::min(keptBefore, kept.size()));
    // The previous value is restored rather than cleared, so a caller that was already inside an
    // update stays guarded.
    const bool semUpdate = FSemUpdate;
    FSemUpdate = true; // the caller encodes the cut text
    // setPlainText emits textChanged, and with the flag set that re-entry into OnLocalDataChanged
    // returns at once.
    FReDataText->setPlainText(kept);
    FSemUpdate = semUpdate;
    cursor = FReDataText->textCursor();
    cursor.setPosition(position);
    FReDataText->setTextCursor(cursor);
}

// Decodes the stored payload once and fills both views, the counters and the checkbox from it, so
// a tab switch shows the same message. The guard makes the change signals from these setters
// return instead of re-encoding.
void TFramePayloadEdit::ShowMessageData()
{
    if (FSemUpdate)
        return;
    FSemUpdate = true;
    const TED_Decoded decoded =
        TEncapsulatedData::Decode(FMessageData.Payload, FMessageData.BinaryDataFlag, FMessageData.FillBits);
    // If this changes the box, toggled runs ModeChanged, which enables the DAC and FI counters and
    // recomputes the bit limit before the bit count is set. Its encoding step returns under the
    // guard.
    FBoxDACFI->setChecked(FMessageData.BinaryDataFlag);
    FUdDAC->SetValueInt(decoded.DAC);
    FUdFI->SetValueInt(decoded.FI);
    FUdNumberOfBits->SetValueInt(decoded.Length);
    FHgrdData->SetBytes(decoded.Binary);
    TEditGuard::ShowText(FReDataText, decoded.Text);
    // Shows the stored payload itself, not a re-encoding of the decoded views.
    FReEncoded->setPlainText(FMessageData.Payload);
    FSemUpdate = false;
}

// ---------------------------------------------------------------------------------------------
// Handlers

void TFramePayloadEdit::OnLocalDataChanged(QObject* Sender)
{
    if (FSemUpdate)
        return;
    qCDebug(lcPayloadEdit) << (Sender ? Sender->metaObject()->className() : "none");
    // Text edits are first cut to the limit. LimitText may rewrite the editor, and the textChanged
    // it causes returns under the guard.
    if (Sender == FReDataText)
        LimitText();
    const bool dacfi = FBoxDACFI->isChecked();
    FMessageData.BinaryDataFlag = dacfi;
    // The counter ranges, 0 to 1023 and 0 to 63, fit these narrower types.
    const auto dac = uint16_t(FUdDAC->ValueInt());
    const auto fi = uint8_t(FUdFI->ValueInt());
    TED_Encoded encoded;
    // Only the view on the active tab is encoded. Edits there are not copied into the other view
    // until a tab change runs ShowMessageData.
    if (FTabMain->currentIndex() == kBinaryTab) {
        const QByteArray bytes = FHgrdData->Bytes();
        const auto bits = uint16_t(BitCount());
        // With the box checked, DAC and FI go to the four-argument overload; otherwise the data is
        // encoded alone.
        encoded = dacfi ? TEncapsulatedData::Encode(bytes, bits, dac, fi) : TEncapsulatedData::Encode(bytes, bits);
    } else {
        const QString text = FReDataText->toPlainText();
        encoded = dacfi ? TEncapsulatedData::Encode(text, dac, fi) : TEncapsulatedData::Encode(text);
    }
    FMessageData.FillBits = encoded.FillBits;
    FMessageData.Payload = encoded.Data;
    FReEncoded->setPlainText(encoded.Data);
    // OnDataChanged may be empty. It receives this frame as Sender, not the control that changed.
    if (OnDataChanged)
        OnDataChanged(this);
}

void TFramePayloadEdit::OnBinLenChanged()
{
    if (FSemUpdate)
        return;
    const int bits = BitCount();
    FSemUpdate = true; // one encoding below, not one per control that follows
    if (FUdNumberOfBits->ValueInt() != bits)
        FUdNumberOfBits->SetValueInt(bits);
    const QByteArray grid = FHgrdData->Bytes();
    // FBinDataSave grows to the longest grid seen and takes the grid's current bytes over its
    // start. Shortening and then lengthening the bit count therefore restores the bytes that were
    // cut off.
    if (FBinDataSave.size() < grid.size())
        FBinDataSave.resize(grid.size());
    FBinDataSave.replace(0, grid.size(), grid);
    // Bytes needed for the bit count, rounded up: 13 bits need (13 + 7) / 8 = 2 bytes, and 0 bits
    // need none.
    const qsizetype count = (bits + 7) / 8;
    if (count != grid.size()) {
        QByteArray bytes = FBinDataSave.left(count);
        // Bytes beyond anything saved are filled with zeros.
        bytes.append(count - bytes.size(), '\0');
        FHgrdData->SetBytes(bytes);
    }
    FSemUpdate = false;
    // FillBitsOf(13) = (6 - 13 % 6) % 6 = 5, the bits that pad 13 up to 18, three 6-bit
    // characters. OnLocalDataChanged then stores the encoder's own FillBits.
    FMessageData.FillBits = FillBitsOf(bits);
    // This runs after the guard is cleared; with the guard still set it would return without
    // encoding.
    OnLocalDataChanged(FUdNumberOfBits);
}

void TFramePayloadEdit::ShowDACFIEnabled(bool LOn)
{
    // The labels go through TControlState, while the counters have their own SetEnabled.
    TControlState::SetEnabled(lblDAC, LOn);
    TControlState::SetEnabled(lblFI, LOn);
    FUdDAC->SetEnabled(LOn);
    FUdFI->SetEnabled(LOn);
}

// The order matters: the limit is recomputed before LimitText cuts the text and before encoding.
// With a budget of 168, checking the box drops the text limit from 28 to 25 characters.
void TFramePayloadEdit::ModeChanged()
{
    ShowDACFIEnabled(FBoxDACFI->isChecked());
    ApplyBitLimit();
    LimitText();
    OnLocalDataChanged(FBoxDACFI);
}
