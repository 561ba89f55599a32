#pragma once

#include "core/DeviceHandler.h"
#include "core/Language.h"

#include <QWidget>

class QGroupBox;
class QToolButton;
class TFrameControlTable;

// The Repeater tab: how far the station repeats received messages 6, 8, 21 and SART, with guard
// times and the range of message 21, edited in the live repeater record of the device handler.
// The Read queue fills the record, the Write queue sends it.
class TFrameRepeater : public QWidget, public ILanguage {
public:
    explicit TFrameRepeater(QWidget* owner = nullptr);
    ~TFrameRepeater() override;

    // Record to table, while the record's function is available.
    void UpdateControls();

    // ILanguage
    void LanguageChanged() override;
    void LanguagesUpdated() override {}

    TFrameControlTable* GridRepeater() const { return FGridRepeater; }

    // Table columns and rows.
    enum : int { kColMessage = 0, kColRepeatIndicator = 1, kColGuardTime = 2, kColRange = 3 };
    enum : int { kRowMsg6 = 0, kRowMsg8 = 1, kRowMsg21 = 2, kRowSART = 3 };

private:
    void HideCells();
    void FitTable();
    void CellChanged();

    TDeviceHandler* FDeviceHandler;
    TLanguage* FLanguage = nullptr;
    bool FUpdatingControls = false;

    QWidget* pnlMain;
    QGroupBox* grpRepeater;
    QToolButton* imgHelpRepeater;
    TFrameControlTable* FGridRepeater;
};
