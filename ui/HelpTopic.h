#pragma once

#include <QString>
#include <QToolButton>

#include <functional>

// The help pages: topics ("Vantorix_GlobalSettings.htm#TxPower") open as pages of the folder "Help"
// beside the program in the desktop's browser; a missing page or browser is not reported.
class THelpTopic {
public:
    static QString Folder();
    static void Open(const QString& LTopic);
    // A help image: a small button with the help icon that opens the topic when clicked.
    static QToolButton* CreateButton(QWidget* parent, const QString& LName, const QString& LTopic);
    // The same for a topic that depends on the moment of the click (the page's current view).
    static QToolButton* CreateButton(QWidget* parent, const QString& LName, const std::function<QString()>& LTopic);
};
