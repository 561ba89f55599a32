#pragma once

#include "ui/controls/UpDownCounter.h"

class QLabel;

// Number box with up/down arrows behind an optional caption. OnChanged reports every value set,
// typed, stepped or wheeled, whether the arrow position moved or not.
class TManualUpDownCounter : public TCustomUpDownCounter {
public:
    explicit TManualUpDownCounter(QWidget* owner = nullptr);

    int32_t ValueInt() const;
    void SetValueInt(int32_t value) { SetValue(double(value)); }

    QString Caption() const;
    void SetCaption(const QString& value);

    QLabel* lblCaption() const { return FLblCaption; }

    static constexpr int kGap = 3;

protected:
    void resizeEvent(QResizeEvent* event) override;
    int BesideBoxWidth() const override;

private:
    QLabel* FLblCaption;
};
