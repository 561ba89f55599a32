#include "ui/controls/EditGuard.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

namespace {

const char* const kGuardedProperty = "selectionGuarded";

QPointer<TEditGuard> installed;

} // namespace

TEditGuard::TEditGuard(QObject* parent)
    : QObject(parent)
{
}

void TEditGuard::Install()
{
    if (installed)
        return;
    installed = new TEditGuard(qApp);
    qApp->installEventFilter(installed);
    // Edits polished before the guard came.
    for (QWidget* w : QApplication::allWidgets())
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            Watch(edit);
}

void TEditGuard::Watch(QLineEdit* edit)
{
    if (edit->property(kGuardedProperty).toBool())
        return;
    edit->setProperty(kGuardedProperty, true);
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit] { KeepSelectionInText(edit); });
}

void TEditGuard::KeepSelectionInText(QLineEdit* edit)
{
    if (!edit->hasSelectedText())
        return;
    const int start = edit->selectionStart();
    if (start < 0 || start + edit->selectionLength() > edit->displayText().size())
        edit->deselect();
}

bool TEditGuard::eventFilter(QObject* watched, QEvent* event)
{
    // Every widget is polished before it first shows, and so before the user can type into it.
    if (event->type() == QEvent::Polish)
        if (auto* edit = qobject_cast<QLineEdit*>(watched))
            Watch(edit);
    return false;
}
