// GNSS receiver sentences, as the hub hands them to the diagnostics page, through the analyser;
// the merge that its timer would start closes each input.

#include "core/AnalyseGNSS.h"
#include "tests/fuzz/FuzzSupport.h"

class TAnalyseGNSSTestAccess {
public:
    static void Merge(TAnalyseGNSS& analyser) { analyser.Merge(); }
};

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnsureApplication();
    TAnalyseGNSS analyser;
    int merged = 0;
    analyser.OnSatellitesChanged = [&](TAnalyseGNSS*) { ++merged; };
    analyser.OnPositionAndTimeChanged = [](TAnalyseGNSS*) {};
    for (const QString& line : FuzzLines(FuzzLatin1(data, size)))
        analyser.AnalyseNMEA(line + QStringLiteral("\r\n"));
    TAnalyseGNSSTestAccess::Merge(analyser);
    FUZZ_CHECK(merged == 1 && analyser.SatellitesValid());
    FUZZ_CHECK(analyser.SatsInView() == analyser.Satellites().size());
    FUZZ_CHECK(analyser.SatsInUse() >= 0 && analyser.SatsInUse() <= analyser.SatsInView());
    (void)analyser.PosDateTime();
    (void)analyser.Latitude();
    (void)analyser.Longitude();
    return 0;
}
