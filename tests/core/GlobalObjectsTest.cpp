/*
 * Checks that TGlobalObjects, a reference-counted singleton owning a TAnalyseGNSS, passes the
 * analyser's position and satellite events on to attached IGlobalObjects observers. Position
 * events arrive at once, while satellite events wait for a merge timer, which the tests serve with
 * WaitUntil and ServeFor.
 */
#include "core/GlobalObjects.h"

#include "tests/support/TestWait.h"

#include <gtest/gtest.h>

namespace {

struct TRecorder : IGlobalObjects {
    void SatellitesChanged() override { events << "satellites"; }
    void PositionAndTimeChanged() override { events << "position"; }
    QStringList events;
};

} // namespace

TEST(GlobalObjects, RelaysTheAnalyserEventsToEveryObserverInOrder)
{
    TGlobalObjects* g = TGlobalObjects::GetInstance();
    TRecorder a, b;
    g->Attach(&a);
    g->Attach(&b);
    TAnalyseGNSS* analyser = g->AnalyseGNSS();
    analyser->AnalyseNMEA("$GPGSV,1,1,01,01,10,100,40*4B");
    analyser->AnalyseNMEA("$GPGSA,A,3,01,,,,,,,,,,,,2.0,1.0,1.7*00");
    analyser->AnalyseNMEA("$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A");
    // The RMC sentence reports position at once; the two satellite sentences are merged and
    // reported only after the delay.
    EXPECT_EQ(a.events, QStringList{"position"});
    ASSERT_TRUE(WaitUntil([&] { return b.events.size() == 2; }));
    EXPECT_EQ(a.events, (QStringList{"position", "satellites"}));
    EXPECT_EQ(analyser->SatsInUse(), 1);

    g->Detach(&a);
    analyser->AnalyseNMEA("$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A");
    EXPECT_EQ(a.events.size(), 2);
    EXPECT_EQ(b.events.size(), 3);
    g->Detach(&b);
    TGlobalObjects::ReleaseInstance();
}

TEST(GlobalObjects, LastReleaseFreesTheAnalyserAndAPendingMergeWithIt)
{
    TGlobalObjects* g = TGlobalObjects::GetInstance();
    TRecorder a;
    g->Attach(&a);
    g->AnalyseGNSS()->AnalyseNMEA("$GPGSV,1,1,01,01,10,100,40*4B");
    g->AnalyseGNSS()->AnalyseNMEA("$GPGSA,A,3,01,,,,,,,,,,,,2.0,1.0,1.7*00");
    // Releasing the last reference while the merge is pending must drop it, so waiting three
    // delays brings no event.
    TGlobalObjects::ReleaseInstance(); // the merge timer is still running
    ServeFor(3 * TAnalyseGNSS::kMergeDelayMs);
    EXPECT_TRUE(a.events.isEmpty());

    TGlobalObjects* fresh = TGlobalObjects::GetInstance();
    // The new instance has a fresh analyser with no satellites.
    EXPECT_EQ(fresh->AnalyseGNSS()->SatsInView(), 0);
    EXPECT_FALSE(fresh->AnalyseGNSS()->SatellitesValid());
    TGlobalObjects::ReleaseInstance();
}
