/*
 * Holds a 30-bit destination between two 2-bit spares, all read and written only through the
 * layout. The message carries no position, so GetCoordinates reports none.
 */
#pragma once

#include "ais/AISMessageText.h"

// UTC and date inquiry (message 10).
class TAISMessage10 : public TAISLayoutMessage<TAISMessage10> {
public:
    TAISMessage10();

    TSpare Spare1() const { return FSpare1; }
    // The constructor fixes the width at 2 bits before any spare is stored.
    void SetSpare1(const TSpare& v) { StoreSpare(FSpare1, v); }
    uint32_t DestinationID() const { return FDestinationID; }
    void SetDestinationID(uint32_t v) { FDestinationID = v; }
    TSpare Spare2() const { return FSpare2; }
    void SetSpare2(const TSpare& v) { StoreSpare(FSpare2, v); }

    bool GetCoordinates(double& LLat, double& LLon) const override { return ReportNoPosition(LLat, LLon); }

    static std::span<const TAISField<TAISMessage10>> Layout();

    // The columns of the text form.
    static const TAISTextForm<TAISMessage10>& TextForm();

private:
    TSpare FSpare1;
    // 30 bits wide in the layout; the setter stores the full uint32_t as given.
    uint32_t FDestinationID = 0;
    TSpare FSpare2;
};
