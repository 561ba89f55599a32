/*
 * Turns the analyser's satellite and position/time callbacks into notices to every attached
 * observer.
 */
#include "core/GlobalObjects.h"

TGlobalObjects::TGlobalObjects() : FAnalyseGNSS(std::make_unique<TAnalyseGNSS>())
{
    FAnalyseGNSS->OnSatellitesChanged = [this](TAnalyseGNSS*) {
        FObservers.Notify([](IGlobalObjects* o) { o->SatellitesChanged(); });
    };
    FAnalyseGNSS->OnPositionAndTimeChanged = [this](TAnalyseGNSS*) {
        FObservers.Notify([](IGlobalObjects* o) { o->PositionAndTimeChanged(); });
    };
}

TGlobalObjects::~TGlobalObjects()
{
    // The callbacks capture this, so they are cleared before the object goes away.
    FAnalyseGNSS->OnSatellitesChanged = nullptr;
    FAnalyseGNSS->OnPositionAndTimeChanged = nullptr;
}

void TGlobalObjects::Attach(IGlobalObjects* LObs)
{
    FObservers.Attach(LObs);
}

void TGlobalObjects::Detach(IGlobalObjects* LObs)
{
    FObservers.Detach(LObs);
}
