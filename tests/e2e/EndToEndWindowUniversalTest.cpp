// The universal command page of the main window, offscreen, against the simulated station on a
// pseudo-terminal, through the real serial link.
#include "tests/support/QtPrinters.h"
#include "tests/support/WindowHelpers.h"
#include "tests/support/WindowStation.h"
#include "ui/pages/FrameUniversalCommand.h"
#include "ui/controls/ControlTable.h"
#include "ui/controls/Terminal.h"

#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>

namespace {

class EndToEndWindowUniversal : public TWindowStationTest {
protected:
    // Connects in expert mode and gives the page one command row holding the sentence.
    TFrameUniversalCommand* PageWithSentence(const QString& sentence)
    {
        Start();
        window->SetExpertMode(true);
        Connect();
        auto* page = window->findChild<TFrameUniversalCommand*>();
        EXPECT_NE(page, nullptr);
        if (!page)
            return nullptr;
        EXPECT_EQ(page->parentWidget(), Find<QWidget>("tabUniversalCommand"));
        TFrameControlTable* table = page->tblCommands();
        Press(page, TFrameUniversalCommand::kColButtons, 0); // the add row
        EXPECT_TRUE(WaitUntil([&] { return table->Rows().size() == 2; }));
        table->SetValue(TFrameUniversalCommand::kColTitle, 0, "typed");
        table->SetValue(TFrameUniversalCommand::kColCommand, 0, sentence);
        return page;
    }

    static void Press(TFrameUniversalCommand* page, int c, int r)
    {
        auto* button = qobject_cast<QToolButton*>(page->tblCommands()->Control(c, r));
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    static constexpr int kCorrectionMs = 50;
    static constexpr int kKeyGapMs = 5; // a person's pace, well inside the correction's delay
};

TEST_F(EndToEndWindowUniversal, ATypedSentenceGoesWithItsChecksumRecomputedAndItsAnswerShows)
{
    TFrameUniversalCommand* page = PageWithSentence("$PKXR,GET,VER*00");
    ASSERT_NE(page, nullptr);
    station.ClearReceived();
    Press(page, TFrameUniversalCommand::kColSend, 0);
    ASSERT_TRUE(WaitQueueEnd(TFormMain::kQueueUniversal));
    EXPECT_EQ(station.Received(), QStringList({"$PKXR,GET,VER*06"}));
    // The station has no such key: it refuses.
    EXPECT_EQ(Result(), "Failed");
    ASSERT_TRUE(WaitUntil([&] { return page->Terminal()->Text().contains("Queue Finished:  Universal Command"); }));
    const QString shown = page->Terminal()->Text();
    EXPECT_TRUE(shown.contains("\n--> $PKXR,GET,VER*06\nResult         : Not acknowledged\n")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("\nError at Command:     Universal Command\nError at Queue Index: 0\n"));

    // One the station takes: its acknowledgement shows as the reply.
    page->tblCommands()->SetValue(TFrameUniversalCommand::kColCommand, 0, "$PKXR,SET,SAVE*52");
    Press(page, TFrameUniversalCommand::kColSend, 0);
    ASSERT_TRUE(WaitQueueEnd(TFormMain::kQueueUniversal));
    EXPECT_EQ(Result(), "Ok");
    ASSERT_TRUE(WaitUntil([&] { return page->Terminal()->Text().count("Queue Finished:  Universal Command") == 2; }));
    EXPECT_TRUE(page->Terminal()->Text().contains(
        QString("\n--> $PKXR,SET,SAVE*52\n") + TSimStation::Frame("PKXR,RES,ACK").trimmed() + "\nResult         : Ok\n"))
        << page->Terminal()->Text().toStdString();
    EXPECT_FALSE(page->Following());
}

// A person types a sentence in two goes, with a pause between them in which the correction runs:
// the station gets the sentence as it was meant.
TEST_F(EndToEndWindowUniversal, ASentenceTypedWithAPauseGoesAsMeant)
{
    TFrameUniversalCommand* page = PageWithSentence(QString());
    ASSERT_NE(page, nullptr);
    page->CommandCorrectTimer()->setInterval(kCorrectionMs);
    Find<QTabWidget>("tabMain")->setCurrentWidget(Find<QWidget>("tabUniversalCommand"));
    ASSERT_TRUE(ShowAcceptingWarning(window.get()));
    ASSERT_TRUE(ShowActive(window.get()));
    TFrameControlTable* table = page->tblCommands();
    auto* editor = qobject_cast<QLineEdit*>(table->Control(TFrameUniversalCommand::kColCommand, 0));
    ASSERT_NE(editor, nullptr);
    QTest::mouseClick(editor, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), editor);
    editor->selectAll(); // the correction of the empty sentence, if it came already
    const auto settled = [&] {
        const QString sentence = table->Value(TFrameUniversalCommand::kColCommand, 0);
        return !page->CommandCorrectTimer()->isActive() && TFrameUniversalCommand::CorrectedCommand(sentence) == sentence;
    };
    TypeAtPace("PKXR,SET,SAV", kKeyGapMs);
    ASSERT_TRUE(WaitUntil(settled));
    TypeAtPace("E", kKeyGapMs);
    ASSERT_TRUE(WaitUntil(settled));
    EXPECT_EQ(QApplication::focusWidget(), editor);

    station.ClearReceived();
    Press(page, TFrameUniversalCommand::kColSend, 0);
    ASSERT_TRUE(WaitQueueEnd(TFormMain::kQueueUniversal));
    EXPECT_EQ(station.Received(), QStringList({"$PKXR,SET,SAVE*52"}));
    EXPECT_EQ(Result(), "Ok");
}

TEST_F(EndToEndWindowUniversal, ASendWhileAReadRunsIsRefusedAndThePageFollowsTheReadToItsEnd)
{
    TFrameUniversalCommand* page = PageWithSentence("$PKXR,SET,SAVE*52");
    ASSERT_NE(page, nullptr);
    Click("btnAtoNRead");
    Press(page, TFrameUniversalCommand::kColSend, 0);
    EXPECT_EQ(window->StatusText(), "Another queue is in progress");
    EXPECT_TRUE(page->Following());
    ASSERT_TRUE(WaitQueueEnd(TFormMain::kQueueRead));
    EXPECT_EQ(Result(), "Ok");
    ASSERT_TRUE(WaitUntil([&] { return page->Terminal()->Text().contains("Queue Finished:  Read Brelwick"); }));
    EXPECT_FALSE(page->Following());
    EXPECT_FALSE(station.Received().contains("$PKXR,SET,SAVE*52"));
}

} // namespace
