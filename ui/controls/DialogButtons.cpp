/*
 * Builds a row of Ok and Cancel buttons, parented to the dialog, appends it to the given layout,
 * and connects Ok to accept and Cancel to reject.
 */
#include "ui/controls/DialogButtons.h"

#include <QBoxLayout>
#include <QDialog>
#include <QPushButton>

TDialogButtons TDialogButtons::Add(QDialog* LDialog, QBoxLayout* LLayout)
{
    TDialogButtons buttons{new QPushButton(QStringLiteral("Ok"), LDialog), new QPushButton(QStringLiteral("Cancel"), LDialog)};
    buttons.btnOk->setObjectName(QStringLiteral("btnOk"));
    buttons.btnCancel->setObjectName(QStringLiteral("btnCancel"));
    auto* row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("grdButtons"));
    // The stretch placed before the buttons pushes both of them to the right edge.
    row->addStretch(1);
    row->addWidget(buttons.btnOk);
    row->addWidget(buttons.btnCancel);
    LLayout->addLayout(row);
    // With the dialog as context, these connections are dropped when the dialog is destroyed.
    QObject::connect(buttons.btnOk, &QPushButton::clicked, LDialog, &QDialog::accept);
    QObject::connect(buttons.btnCancel, &QPushButton::clicked, LDialog, &QDialog::reject);
    return buttons;
}
