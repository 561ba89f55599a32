/*
 * Checks that the program's help images and Help menu open a project help page at an anchor that
 * page holds, that every link among the pages leads to an existing page and anchor, and that a
 * missing page opens nothing. The fixture points THelpTopic at the source help folder and routes
 * "file" addresses to a TUrlCatcher, so each click is recorded instead of shown; TearDown undoes
 * both. ClickHelpImages clicks the reachable "img" tool buttons and hands each caught address to
 * ExpectPageAndAnchor, which checks it and adds page#anchor to FOpened for the first test's final
 * list. The helpers read page text straight from the source folder and pull ids and links out of
 * it with regular expressions.
 */
#include "ui/controls/HelpTopic.h"

#include "core/DeviceHandler.h"
#include "tests/support/UrlCatcher.h"
#include "tests/support/WorkFolder.h"
#include "ui/pages/AtoNScheduleWizard.h"
#include "ui/pages/FormPayloadEdit.h"
#include "ui/window/UnitMain.h"

#include <QAction>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTabWidget>
#include <QToolButton>
#include <QUrl>
#include <gtest/gtest.h>

#include <memory>

namespace {

// The help pages as the project holds them (the build copies them beside the programs).
QString SourcePages()
{
    // The trailing slash matters: page names are appended to this directly, and
    // ExpectPageAndAnchor strips it off again by its length.
    return QStringLiteral(BRELWICK_SOURCE_DIR "/help/");
}

QString PageText(const QString& page)
{
    // An unreadable or missing page gives an empty text, so Ids yields an empty set and any anchor
    // check on it fails instead of stopping the run.
    QFile file(SourcePages() + page);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// Returns capture group 1 of each match in text order, with repeats kept, e.g. ` id="a" id="b"
// id="a"` gives {"a","b","a"}; the second test relies on the repeats to find an id used twice.
QStringList Captures(const QString& text, const QString& pattern)
{
    QStringList found;
    QRegularExpressionMatchIterator it = QRegularExpression(pattern).globalMatch(text);
    while (it.hasNext())
        found.append(it.next().captured(1));
    return found;
}

QSet<QString> Ids(const QString& page)
{
    // A whitespace character must precede id=, so an attribute such as data-id="x" is not taken as
    // an anchor.
    const QStringList ids = Captures(PageText(page), QStringLiteral(R"re(\sid="([^"]*)")re"));
    return QSet<QString>(ids.begin(), ids.end());
}

QStringList Pages()
{
    // Lists only plain files of this one folder that end in .htm, sorted by name.
    return QDir(SourcePages()).entryList({QStringLiteral("*.htm")}, QDir::Files, QDir::Name);
}

// Opens every topic in the project's pages and keeps what the desktop was asked to show; a topic
// whose page is missing opens nothing and so leaves no address.
class HelpTopicTest : public testing::Test {
protected:
    void SetUp() override
    {
        THelpTopic::SetFolder(SourcePages());
        // Qt calls the catcher's Open slot with each file address passed to QDesktopServices; it
        // is unset in TearDown while FCatcher still exists.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &FCatcher, "Open");
    }
    void TearDown() override
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        // An empty folder brings back the default folder, as the last test shows.
        THelpTopic::SetFolder(QString());
    }

    // Clicks every help image of the widget that a user can reach (also those on pages not shown
    // now, not those kept hidden) and checks each opened a page of the project at an anchor it
    // holds; the number of images clicked.
    int ClickHelpImages(QWidget* widget)
    {
        int clicked = 0;
        for (QToolButton* image : widget->findChildren<QToolButton*>()) {
            // isHidden is true only for buttons hidden explicitly, so buttons on tab pages not
            // shown now are still clicked.
            if (!image->objectName().startsWith(QStringLiteral("img")) || image->isHidden())
                continue;
            const std::string name = image->objectName().toStdString();
            EXPECT_TRUE(image->isEnabled()) << name;
            // Cleared before each click so the count below sees only this click's addresses.
            FCatcher.Urls.clear();
            image->click();
            // Counted whether or not a page opened; the missing page is reported separately.
            ++clicked;
            EXPECT_EQ(FCatcher.Urls.size(), 1) << name << ": no page opened";
            if (FCatcher.Urls.size() == 1)
                ExpectPageAndAnchor(FCatcher.Urls[0], name);
        }
        return clicked;
    }

    void ExpectPageAndAnchor(const QUrl& url, const std::string& from)
    {
        const QString file = url.toLocalFile();
        EXPECT_TRUE(file.startsWith(SourcePages())) << from;
        // E.g. a file address ending in "/help/Vantorix_Repeater.htm" with fragment "Repeater"
        // gives page "Vantorix_Repeater.htm" and adds "Vantorix_Repeater.htm#Repeater" to FOpened.
        const QString page = file.mid(SourcePages().size());
        // Without a fragment only the page name goes in, so a listed name without '#' matches only
        // an address that had no anchor.
        FOpened.insert(page + (url.hasFragment() ? QLatin1Char('#') + url.fragment() : QString()));
        if (url.hasFragment()) {
            EXPECT_TRUE(Ids(page).contains(url.fragment()))
                << from << ": " << page.toStdString() << " has no anchor " << url.fragment().toStdString();
        }
    }

    TUrlCatcher FCatcher;
    // Every page#anchor opened during one test, checked at its end against the expected pages.
    QSet<QString> FOpened;
};

TEST_F(HelpTopicTest, EveryHelpImageAndTheHelpMenuOpenAPageAtAnAnchorItHolds)
{
    TWorkFolder folder;
    {
        TFormMain window;
        TDeviceHandler::GetInstance()->Repeater.FunctionAvailable = true;
        window.findChild<QAction*>(QStringLiteral("mnuExpertMode"))->trigger();
        TDeviceHandler::ReleaseInstance();
        ASSERT_TRUE(window.ExpertMode());
        auto* tabs = window.findChild<QTabWidget*>(QStringLiteral("tabMain"));
        // The expected count fixes which pages the loop enables before the images are clicked.
        ASSERT_EQ(tabs->count(), 9);
        for (int i = 0; i < tabs->count(); ++i)
            tabs->widget(i)->setEnabled(true); // pages are greyed until a station was read
        EXPECT_GE(ClickHelpImages(&window), 20);

        FCatcher.Urls.clear();
        window.findChild<QAction*>(QStringLiteral("mnuHelp"))->trigger();
        ASSERT_EQ(FCatcher.Urls.size(), 1) << "Help menu: no page opened";
        ExpectPageAndAnchor(FCatcher.Urls[0], "mnuHelp");
        EXPECT_EQ(FCatcher.Urls[0].toLocalFile(), SourcePages() + "Vantorix.htm");
    }
    {
        TFormAtoNScheduleWizard wizard;
        // An exact count: a hidden or added image in the wizard changes it.
        EXPECT_EQ(ClickHelpImages(&wizard), 9);
    }
    {
        TFormPayloadEdit editor;
        auto* views = editor.findChild<QTabWidget*>();
        ASSERT_NE(views, nullptr);
        for (int i = 0; i < views->count(); ++i) {
            // Exactly two images per view means the images of the views not shown must be hidden
            // explicitly and so skipped.
            views->setCurrentIndex(i); // the data's help follows the view shown
            EXPECT_EQ(ClickHelpImages(&editor), 2);
        }
    }
    // The pages a technician meets through the program's buttons, each with its own topics.
    for (const char* page : {"Vantorix.htm", "Vantorix_DeviceSettings.htm#DeviceList", "Vantorix_Errors.htm",
                             "Vantorix_GlobalSettings.htm#Racon", "Vantorix_Repeater.htm",
                             "Vantorix_Diagnostics.htm#Terminal", "Vantorix_TelegramMonitor.htm#Terminal",
                             "Vantorix_Terminal.htm", "Vantorix_CommandLog.htm", "Vantorix_EditPayload.htm#BinaryView",
                             "Scheduling.htm", "Scheduleing_ScheduleTypes.htm", "Scheduleing_UTCStartTime.htm",
                             "Scheduleing_SendingInterval.htm"})
        EXPECT_TRUE(FOpened.contains(QString::fromLatin1(page))) << page;
}

TEST_F(HelpTopicTest, EveryLinkOfThePagesLeadsToAPageAndAnchorThatExist)
{
    const QStringList pages = Pages();
    // Without this an empty folder would pass every check below.
    ASSERT_FALSE(pages.isEmpty());
    QSet<QString> linkedFromStart;
    for (const QString& page : pages) {
        const QString text = PageText(page);
        EXPECT_TRUE(text.startsWith(QStringLiteral("<!DOCTYPE html>"))) << page.toStdString();
        const QStringList ids = Captures(text, QStringLiteral(R"re(\sid="([^"]*)")re"));
        // The set is smaller than the list only if some id appears twice.
        EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()).size(), ids.size()) << page.toStdString() << ": an id twice";
        // Nothing from outside: no scripts, no addresses of other places.
        EXPECT_FALSE(text.contains(QStringLiteral("<script"), Qt::CaseInsensitive)) << page.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("://"))) << page.toStdString();
        for (const QString& link : Captures(text, QStringLiteral(R"re(\shref="([^"]*)")re"))) {
            const std::string where = page.toStdString() + ": " + link.toStdString();
            const qsizetype hash = link.indexOf(QLatin1Char('#'));
            // Splits at the first '#': "Vantorix_Errors.htm#Top" gives target
            // "Vantorix_Errors.htm" and anchor "Top"; "#Top" alone has an empty target, which
            // means the page itself.
            const QString target = hash < 0 ? link : link.left(hash);
            const QString file = target.isEmpty() ? page : target;
            EXPECT_TRUE(QFile::exists(SourcePages() + file)) << where;
            if (hash >= 0) {
                // The anchor is looked up in the target page, which is read again from the folder.
                EXPECT_TRUE(Ids(file).contains(link.mid(hash + 1))) << where;
            }
            // Only the start page's links are gathered, as page names without anchors.
            if (page == QStringLiteral("Vantorix.htm"))
                linkedFromStart.insert(file);
        }
    }
    // The start page leads to every other page.
    for (const QString& page : pages)
        EXPECT_TRUE(page == QStringLiteral("Vantorix.htm") || linkedFromStart.contains(page)) << page.toStdString();
}

TEST_F(HelpTopicTest, AMissingPageOpensNothing)
{
    THelpTopic::Open(QStringLiteral("NoSuchPage.htm#Anchor"));
    EXPECT_TRUE(FCatcher.Urls.isEmpty());
    // An empty folder falls back to the "Help" folder beside the running program.
    THelpTopic::SetFolder(QString());
    EXPECT_EQ(THelpTopic::Folder(), QCoreApplication::applicationDirPath() + "/Help/");
}

} // namespace
