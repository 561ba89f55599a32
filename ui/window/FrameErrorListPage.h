#pragma once

#include "core/FrameErrorList.h"

#include <QString>
#include <QWidget>

#include <functional>

class QTreeWidget;

// The page that lists the configuration errors of TErrorList, one line per entry (position and
// message), and reports the meta data of the line the user picks to its owner.
class TFrameErrorList : public QWidget, public IErrorList {
    Q_OBJECT
public:
    using TOnErrorSelected = std::function<void(QObject* Sender, const QString& LMetaData)>;

    explicit TFrameErrorList(QWidget* owner = nullptr);
    ~TFrameErrorList() override;

    void ErrorListChanged() override;

    QString ErrorText() const { return FErrorText; }
    void SetErrorText(const QString& value);
    QString PositionText() const { return FPositionText; }
    void SetPositionText(const QString& value);

    QTreeWidget* lstErrors() const { return FLstErrors; }

    TOnErrorSelected OnErrorSelected;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Pick();
    void SetColumnCaptions();
    void UpdateFocusPolicy();
    int SelectedIndex() const;

    QTreeWidget* FLstErrors;
    TErrorList* FErrorList;
    QString FErrorText;
    QString FPositionText;
};
