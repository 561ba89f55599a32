/*
 * Tests the error list page against the TErrorList singleton. Adding or clearing errors refills
 * the page's tree, and clicking a line passes that error's meta string to OnErrorSelected. Column
 * widths follow resizes, and the header captions follow their setters. SetUp takes the singleton
 * before it builds the page, and TearDown destroys the page before it releases the singleton.
 */
#include "ui/window/FrameErrorListPage.h"

#include "core/FrameErrorList.h"

#include <QHeaderView>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

class FrameErrorListPageTest : public testing::Test {
protected:
    void SetUp() override
    {
        FErrors = TErrorList::GetInstance();
        FPage = std::make_unique<TFrameErrorList>();
        FPage->resize(600, 105);
        // Each pick is recorded, and its sender is checked to be the page, so the tests can
        // compare FPicked with the meta strings they expect.
        FPage->OnErrorSelected = [this](QObject* sender, const QString& meta) {
            EXPECT_EQ(sender, FPage.get());
            FPicked.append(meta);
        };
        FPage->show();
        // The clicks in these tests need a mapped window, so setup stops here if the page is never
        // exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(FPage.get()));
    }
    void TearDown() override
    {
        // The page is destroyed before the error list is released.
        FPage.reset();
        TErrorList::ReleaseInstance();
    }

    QTreeWidget* List() const { return FPage->lstErrors(); }
    QPoint LineCentre(int row) const { return List()->visualItemRect(List()->topLevelItem(row)).center(); }

    TErrorList* FErrors = nullptr;
    std::unique_ptr<TFrameErrorList> FPage;
    QStringList FPicked;
};

TEST_F(FrameErrorListPageTest, ShowsOneLinePerErrorInListOrder)
{
    FErrors->AddError("Aton 0 --> MMSI", "Invalid MMSI: 000000000", "DeviceData;0,MMSI");
    FErrors->AddError("AtoN 1 --> Msg ID: 6 Msg Idx: 0", "Interval", "DeviceData;1,Interval,0,6,0,0");
    FErrors->AddError("AtoN 2 --> Msg ID: 8 Msg Idx: 1", "Overlap", "DeviceData;2,StartSlot,1,8,1,1");
    ASSERT_EQ(List()->topLevelItemCount(), 3);
    EXPECT_EQ(List()->topLevelItem(0)->text(0), "Aton 0 --> MMSI");
    EXPECT_EQ(List()->topLevelItem(0)->text(1), "Invalid MMSI: 000000000");
    EXPECT_EQ(List()->topLevelItem(2)->text(0), "AtoN 2 --> Msg ID: 8 Msg Idx: 1");
    EXPECT_TRUE(FPicked.isEmpty()) << "refilling the list is no pick";

    FErrors->ClearErrors();
    EXPECT_EQ(List()->topLevelItemCount(), 0);
}

TEST_F(FrameErrorListPageTest, PickingALineReportsItsMetaDataAndTheEmptyAreaReportsFailed)
{
    FErrors->AddError("Aton 0 --> MMSI", "m0", "DeviceData;0,MMSI");
    FErrors->AddError("Aton 1 --> MMSI", "m1", "DeviceData;1,MMSI");

    QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, LineCentre(1));
    // The selection changes and the click reports: twice.
    EXPECT_EQ(FPicked, QStringList({"DeviceData;1,MMSI", "DeviceData;1,MMSI"}));

    FPicked.clear();
    // A point 5 pixels above the viewport's bottom lies below both lines and hits no item; every
    // report from this click carries "Failed".
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, QPoint(20, List()->viewport()->height() - 5));
    ASSERT_FALSE(FPicked.isEmpty());
    for (const QString& meta : FPicked)
        EXPECT_EQ(meta, "Failed");
}

TEST_F(FrameErrorListPageTest, ErrorColumnFollowsTheListWidthAndCaptionsFollowTheTexts)
{
    FPage->resize(800, 105);
    // A zero-length wait lets the resize events run before the widths are read.
    QTest::qWait(0);
    ASSERT_EQ(List()->width(), 800);
    // The error column widens with the list, while column 0 stays at 200.
    EXPECT_EQ(List()->columnWidth(1), 590);
    EXPECT_EQ(List()->columnWidth(0), 200);

    // Titled from the start, before any language is loaded.
    EXPECT_EQ(List()->headerItem()->text(0), "Position");
    EXPECT_EQ(List()->headerItem()->text(1), "Error");
    FPage->SetPositionText("Stelle");
    FPage->SetErrorText("Fehler");
    EXPECT_EQ(List()->headerItem()->text(0), "Stelle");
    EXPECT_EQ(List()->headerItem()->text(1), "Fehler");
}

TEST_F(FrameErrorListPageTest, WithoutHandlerAPickDoesNothing)
{
    FPage->OnErrorSelected = nullptr;
    FErrors->AddError("Aton 0 --> MMSI", "m0", "DeviceData;0,MMSI");
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, LineCentre(0));
    // With no handler set, the click still selects the line; the pick simply reports to nobody.
    EXPECT_EQ(List()->selectedItems().size(), 1);
}

} // namespace
