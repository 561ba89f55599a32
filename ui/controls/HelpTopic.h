#pragma once

#include <QString>
#include <QToolButton>

#include <functional>

// The help pages: topics ("Vantorix_GlobalSettings.htm#TxPower") open as pages of the folder "Help"
// beside the program in the desktop's browser; a missing page or browser is not reported.
class THelpTopic {
public:
    // The folder of the pages, with its trailing separator: "Help" beside the program unless a
    // test chose another with SetFolder (an empty text returns to the one beside the program).
    static QString Folder();
    static void SetFolder(const QString& LFolder);
    static void Open(const QString& LTopic);
    // A help image: a small button with the help icon that opens the topic when clicked.
    static QToolButton* CreateButton(QWidget* parent, const QString& LName, const QString& LTopic);
    // The same for a topic that depends on the moment of the click (the page's current view).
    static QToolButton* CreateButton(QWidget* parent, const QString& LName, const std::function<QString()>& LTopic);
    // Keeps a help image of 16 x 16 px on its group's title line at the right end, where it takes
    // no room from the group's controls, as the group's width changes.
    static void PinToTitleLine(QToolButton* LImage);
    static constexpr int kTitleLineImageSize = 16;
};
