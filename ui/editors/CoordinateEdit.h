#pragma once

#include "core/CoordinateEdit.h"

#include <QTimer>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;

// The edit of one latitude or longitude, with the name of the text form in use beside it; a click
// on the name switches to the next form. Typed text is read after a pause in whichever of the four
// forms it is written (TCoordinateEdit's conversions) and reported. Text that holds no position of
// its kind (unreadable, a latitude beyond ±90, a longitude beyond ±180) marks the field red and is
// reported as unreadable instead: the previous value stays. So setting Coord to such a value is not
// echoed as a change either. Switching the format rewrites the text only: nothing is read back.
class TCoordinateEditControl : public QWidget {
public:
    using TOnChanged = std::function<void(QObject* Sender)>;

    explicit TCoordinateEditControl(QWidget* owner = nullptr);

    double Coord() const { return FCoord; }
    void SetCoord(double value);
    E_CoordType CoordType() const { return FCoordType; }
    void SetCoordType(E_CoordType value) { FCoordType = value; }
    E_CoordFormat CoordFormat() const { return FCoordFormat; }
    void SetCoordFormat(E_CoordFormat value);
    bool ReadOnly() const;
    void SetReadOnly(bool value);
    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool value) { setEnabled(value); }

    // The pause after the last change of the text before it is read.
    int ReadDelay() const { return FFieldChanged.interval(); }
    void SetReadDelay(int ms) { FFieldChanged.setInterval(ms); }
    // The field holds text that was not taken.
    bool Invalid() const { return FInvalid; }
    // A changed text still waiting for the pause is read and reported now, so that a host about
    // to show another value or to use this one loses nothing typed.
    void ReportPending();

    QLineEdit* fldCoord() const { return FFldCoord; }
    QLabel* lblFormat() const { return FLblFormat; }

    static QString FormatName(E_CoordFormat format);
    static E_CoordFormat NextFormat(E_CoordFormat format);
    // The value of text of the given kind; false when it holds none (the format is then unchanged).
    static bool ReadCoord(const QString& text, E_CoordType type, double& value, E_CoordFormat& format);

    TOnChanged OnChanged;
    // Raised when a reading finds text that holds no position of the edit's kind; Coord is unchanged.
    TOnChanged OnUnreadable;

    static constexpr int kReadDelayMs = 1000;
    static constexpr int kFieldWidth = 78;
    static constexpr int kFieldPadding = 12; // the edit's frame and text margins
    static constexpr int kLabelPixelSize = 9;
    static constexpr double kMaxLatitude = 90;
    static constexpr double kMaxLongitude = 180;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void lblFormatClick();
    void fldCoordChange();
    void FieldChangedTimer();
    void ShowCoord();
    void ShowFormat();
    void SetInvalid(bool value);

    QLineEdit* FFldCoord;
    QLabel* FLblFormat;
    QTimer FFieldChanged;
    E_CoordFormat FCoordFormat = CF_Degree;
    E_CoordType FCoordType = CT_Longitude;
    double FCoord = 0;
    bool FInvalid = false;
    bool FShowingFormat = false; // the text changes with the format, not with the value
};
