#pragma once

class QBoxLayout;
class QDialog;
class QPushButton;

// Ok and Cancel at the bottom right of a modal dialog: Ok accepts, Cancel rejects.
struct TDialogButtons {
    QPushButton* btnOk;
    QPushButton* btnCancel;

    // Adds a row with both buttons, texts "Ok" and "Cancel", to the dialog's layout.
    static TDialogButtons Add(QDialog* LDialog, QBoxLayout* LLayout);
};
