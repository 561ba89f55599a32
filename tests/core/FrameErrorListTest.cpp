/*
 * Exercises TErrorList, a reference-counted singleton that holds error entries and tells attached
 * IErrorList observers when its contents change. Each entry has a source title, a message and a
 * metadata string. Identifiers come from a counter that only grows; removing and clearing entries
 * both notify, and BeginUpdate and EndUpdate gather changes into one notification. The fixture
 * takes and releases one reference around each test, so every test starts with an empty list and a
 * counter at 0.
 */
#include "core/FrameErrorList.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

// Counts ErrorListChanged calls and can run a callback inside the notification, so a test can read
// the list at the moment it is notified.
struct TCountingObserver : IErrorList {
    void ErrorListChanged() override
    {
        ++calls;
        if (onChanged)
            onChanged();
    }
    int calls = 0;
    std::function<void()> onChanged;
};

// Each test works on a fresh instance: the last release frees it and the next GetInstance starts at 0.
class ErrorListTest : public ::testing::Test {
protected:
    void SetUp() override { list = TErrorList::GetInstance(); }
    void TearDown() override { TErrorList::ReleaseInstance(); }
    TErrorList* list = nullptr;
};

} // namespace

TEST_F(ErrorListTest, IdentifiersCountUpAndAreNeverReused)
{
    // Each AddError returns the next value of the counter, starting at 0 for a new instance.
    EXPECT_EQ(list->AddError("Device 1", "Invalid MMSI", "DeviceData;0,MMSI"), 0u);
    EXPECT_EQ(list->AddError("Device 2", "Duplicate MMSI", "DeviceData;1,MMSI"), 1u);
    EXPECT_EQ(list->AddError("Device 3", "Invalid interval", "DeviceData;2,Interval,21,0"), 2u);
    list->RemoveError(1);
    // Removing id 1 does not reset the counter and neither does clearing, so the next ids are 3
    // and then 4.
    EXPECT_EQ(list->AddError("Device 4", "x", "y"), 3u);
    list->ClearErrors();
    EXPECT_EQ(list->AddError("Device 5", "x", "y"), 4u);

    ASSERT_EQ(list->Errors().size(), 1);
    const TErrorEntry e = list->GetErrorByIndex(0);
    EXPECT_EQ(e.ErrorID, 4u);
    EXPECT_EQ(e.SourceTitle, "Device 5");
}

TEST_F(ErrorListTest, EntriesKeepTheirTextsInOrderOfAddition)
{
    list->AddError("Device 1", "Invalid MMSI", "DeviceData;0,MMSI");
    list->AddError("Device 2 / Message 21", "Overlapping start slot", "DeviceData;1,StartSlot,21,0,1");
    list->RemoveError(0);
    ASSERT_EQ(list->Errors().size(), 1);
    const TErrorEntry e = list->GetErrorByIndex(0);
    EXPECT_EQ(e.ErrorID, 1u);
    EXPECT_EQ(e.SourceTitle, "Device 2 / Message 21");
    EXPECT_EQ(e.ErrorMessage, "Overlapping start slot");
    EXPECT_EQ(e.MetaData, "DeviceData;1,StartSlot,21,0,1");
}

TEST_F(ErrorListTest, OutOfRangeIndexGivesTheFailedEntry)
{
    list->AddError("a", "b", "c");
    // Negative, one past the end, far past the end and the smallest int all give the same fallback
    // entry: id 0, empty texts and MetaData "Failed".
    for (int idx : {-1, 1, 1000, std::numeric_limits<int32_t>::min()}) {
        const TErrorEntry e = list->GetErrorByIndex(idx);
        EXPECT_EQ(e.ErrorID, 0u) << idx;
        EXPECT_TRUE(e.SourceTitle.isEmpty()) << idx;
        EXPECT_TRUE(e.ErrorMessage.isEmpty()) << idx;
        EXPECT_EQ(e.MetaData, "Failed") << idx;
    }
}

TEST_F(ErrorListTest, EveryChangeNotifiesEveryObserverOnce)
{
    TCountingObserver a, b;
    list->Attach(&a);
    list->Attach(&b);
    const uint64_t id = list->AddError("a", "b", "c");
    list->RemoveError(id);
    list->RemoveError(12345); // not in the list: nobody hears of it
    list->ClearErrors();
    // The add, the successful remove and the clear make three notifications for each observer.
    EXPECT_EQ(a.calls, 3);
    EXPECT_EQ(b.calls, 3);
    list->Detach(&a);
    list->Detach(&b);
}

TEST_F(ErrorListTest, UpdateBracketNotifiesOnceAtTheEnd)
{
    TCountingObserver a;
    list->Attach(&a);
    list->BeginUpdate();
    list->BeginUpdate(); // a flag, not a counter
    const uint64_t first = list->AddError("a", "b", "c");
    list->AddError("d", "e", "f");
    list->RemoveError(first);
    list->ClearErrors();
    // Inside the bracket no change notifies, however many there are.
    EXPECT_EQ(a.calls, 0);
    list->EndUpdate();
    EXPECT_EQ(a.calls, 1);
    list->AddError("g", "h", "i"); // the single EndUpdate cleared the flag
    EXPECT_EQ(a.calls, 2);
    list->BeginUpdate();
    list->EndUpdate(); // notifies even when nothing changed
    EXPECT_EQ(a.calls, 3);
    list->Detach(&a);
}

TEST_F(ErrorListTest, DetachRemovesOneAttachmentAndObserversReadTheListWhenCalled)
{
    TCountingObserver a;
    qsizetype seen = -1;
    // The callback reads the size while it is being notified, which shows the entry is already in
    // the list before observers are called.
    a.onChanged = [&] { seen = list->Errors().size(); };
    list->Attach(&a);
    list->Attach(&a);
    list->AddError("a", "b", "c");
    // Attaching twice gives two calls per change, and one Detach removes only one of the
    // attachments.
    EXPECT_EQ(a.calls, 2);
    EXPECT_EQ(seen, 1);
    list->Detach(&a);
    list->AddError("a", "b", "c");
    EXPECT_EQ(a.calls, 3);
    list->Detach(&a);
    list->Detach(&a); // absent: nothing
    list->AddError("a", "b", "c");
    EXPECT_EQ(a.calls, 3);
}

TEST(ErrorListLifetime, LastReleaseForgetsTheInstanceAndItsCounter)
{
    // Two references are taken, so the first release leaves the instance and its entries alive.
    TErrorList* first = TErrorList::GetInstance();
    TErrorList::GetInstance();
    first->AddError("a", "b", "c");
    TErrorList::ReleaseInstance();
    EXPECT_EQ(TErrorList::RefCount(), 1);
    EXPECT_EQ(first->Errors().size(), 1);
    TErrorList::ReleaseInstance();
    EXPECT_EQ(TErrorList::RefCount(), 0);
    TErrorList::ReleaseInstance(); // at 0: nothing

    // After the last release, a new instance starts with no entries and hands out ids from 0
    // again.
    TErrorList* second = TErrorList::GetInstance();
    EXPECT_TRUE(second->Errors().isEmpty());
    EXPECT_EQ(second->AddError("a", "b", "c"), 0u);
    TErrorList::ReleaseInstance();
}
