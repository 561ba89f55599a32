#pragma once

#include "core/DeviceData.h"
#include "core/Language.h"

#include <QByteArray>
#include <QPlainTextEdit>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QMimeData;
class QTabWidget;
class QToolButton;
class THexGrid;
class TUpDownCounter;

// The text view of a payload: one line of characters the 6-bit text code can carry. Enter is
// swallowed, and any other character is refused, typed or taken from whatever is pasted, dropped,
// committed by an input method or set by code: a control or a line break would leave the encoded
// payload empty, any other character (a no-break space too) would be sent as a different one.
class TPayloadTextEdit : public QPlainTextEdit {
public:
    explicit TPayloadTextEdit(QWidget* parent = nullptr);

    // A character the payload gives back as it was typed: codes 32 to 95 ("A" to "Z", digits, the
    // blank and punctuation), and the lower-case letters, which are sent as capitals.
    static bool Encodable(QChar c);
    static QString EncodableText(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
};

// Edits the payload of a binary broadcast message (6, 8, 25) as text or as bits, behind an optional
// DAC and FI, and shows it armoured as the MEB sentence carries it. Every edit encodes the view on
// the active tab into MessageData (Payload, FillBits, BinaryDataFlag); the other fields pass through.
// Embedded in the single message page and hosted by the payload dialog.
class TFramePayloadEdit : public QWidget, public ILanguage {
public:
    using TOnDataChanged = std::function<void(QObject* Sender)>;

    explicit TFramePayloadEdit(QWidget* owner = nullptr);
    ~TFramePayloadEdit() override;

    const TMessage& MessageData() const { return FMessageData; }
    void SetMessageData(const TMessage& value);
    // The caller's bit budget for the payload; set it before MessageData. While DAC and FI are used,
    // 16 of these bits carry them, so the data gets the rest (DataBitLimit).
    uint16_t MaxBinaryLen() const { return FBitBudget; }
    void SetMaxBinaryLen(uint16_t value);
    // The most bits the data may have now; the text holds a sixth of it in characters.
    uint16_t DataBitLimit() const { return FMaxBinaryLen; }

    void LanguageChanged() override;
    void LanguagesUpdated() override {}

    // The data's limit for a budget: less the 16 identifier bits while DAC and FI are used, never below 0.
    static uint16_t BitLimit(uint16_t LBudget, bool LDACFI);
    // Whole characters only: the encoded text never passes the bit limit.
    static int TextLimit(uint16_t LBitLimit) { return LBitLimit / kBitsPerChar; }
    static uint8_t FillBitsOf(int LBits) { return uint8_t((kBitsPerChar - LBits % kBitsPerChar) % kBitsPerChar); }

    QCheckBox* boxDACFI() const { return FBoxDACFI; }
    TUpDownCounter* udDAC() const { return FUdDAC; }
    TUpDownCounter* udFI() const { return FUdFI; }
    QTabWidget* tabMain() const { return FTabMain; }
    TPayloadTextEdit* reDataText() const { return FReDataText; }
    TUpDownCounter* udNumberOfBits() const { return FUdNumberOfBits; }
    THexGrid* hgrdData() const { return FHgrdData; }
    QPlainTextEdit* reEncoded() const { return FReEncoded; }

    // Raised after every new encoding.
    TOnDataChanged OnDataChanged;

    static constexpr int kBitsPerChar = 6;
    static constexpr uint16_t kIdentifierBits = 16;
    static constexpr int kMaxDAC = 1023;
    static constexpr int kMaxFI = 63;
    static constexpr int kMaxBitsAtCreation = 4096;
    static constexpr int kTextTab = 0;
    static constexpr int kBinaryTab = 1;

private:
    void BuildControls();
    void ShowMessageData();
    void OnLocalDataChanged(QObject* Sender);
    void OnBinLenChanged();
    void ModeChanged();
    void ShowDACFIEnabled(bool LOn);
    void ApplyBitLimit();
    void LimitText();
    int BitCount() const;

    TMessage FMessageData;
    bool FSemUpdate = false;
    QByteArray FBinDataSave; // the binary data as long as it has ever been
    uint16_t FBitBudget = 0;
    uint16_t FMaxBinaryLen = 0;
    TLanguage* FLanguage = nullptr;

    QGroupBox* grpDACFI = nullptr;
    QCheckBox* FBoxDACFI = nullptr;
    QToolButton* imgUseDACFI = nullptr;
    QLabel* lblDAC = nullptr;
    TUpDownCounter* FUdDAC = nullptr;
    QLabel* lblFI = nullptr;
    TUpDownCounter* FUdFI = nullptr;
    QGroupBox* grpData = nullptr;
    QToolButton* imgHelpData = nullptr;
    QTabWidget* FTabMain = nullptr;
    QWidget* tabText = nullptr;
    QWidget* tabBinary = nullptr;
    TPayloadTextEdit* FReDataText = nullptr;
    QLabel* lblNumberOfBits = nullptr;
    TUpDownCounter* FUdNumberOfBits = nullptr;
    THexGrid* FHgrdData = nullptr;
    QGroupBox* grpEncoded = nullptr;
    QPlainTextEdit* FReEncoded = nullptr;
};
