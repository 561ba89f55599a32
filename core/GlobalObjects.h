#pragma once

#include "core/AnalyseGNSS.h"
#include "core/InterfacedObject.h"

#include <memory>

class IGlobalObjects {
public:
    virtual ~IGlobalObjects() = default;
    virtual void SatellitesChanged() = 0;
    virtual void PositionAndTimeChanged() = 0;
};

// Owns the program's one GNSS analyser and relays its events to the observers. Main thread only.
class TGlobalObjects : public TRefCountedSingleton<TGlobalObjects> {
public:
    void Attach(IGlobalObjects* LObs);
    void Detach(IGlobalObjects* LObs);

    TAnalyseGNSS* AnalyseGNSS() const { return FAnalyseGNSS.get(); }

private:
    friend class TRefCountedSingleton<TGlobalObjects>;
    TGlobalObjects();
    ~TGlobalObjects();

    TObserverList<IGlobalObjects> FObservers;
    std::unique_ptr<TAnalyseGNSS> FAnalyseGNSS;
};
