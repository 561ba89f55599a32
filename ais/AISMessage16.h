#pragma once

#include "ais/AISMessageText.h"

// Assigned mode command (message 16) for one or two stations.
class TAISMessage16 : public TAISTextMessage<TAISMessage16> {
public:
    TAISMessage16();

    TSpare Spare1() const { return FSpare1; }
    void SetSpare1(const TSpare& v) { StoreSpare(FSpare1, v); }
    uint32_t DestinationIDA() const { return FDestinationIDA; }
    void SetDestinationIDA(uint32_t v) { FDestinationIDA = v; }
    uint32_t DestinationIDB() const { return FDestinationIDB; }
    void SetDestinationIDB(uint32_t v) { FDestinationIDB = v; }
    uint16_t OffsetA() const { return FOffsetA; }
    void SetOffsetA(uint16_t v) { FOffsetA = v; }
    uint16_t OffsetB() const { return FOffsetB; }
    void SetOffsetB(uint16_t v) { FOffsetB = v; }
    uint16_t IncrementA() const { return FIncrementA; }
    void SetIncrementA(uint16_t v) { FIncrementA = v; }
    uint16_t IncrementB() const { return FIncrementB; }
    void SetIncrementB(uint16_t v) { FIncrementB = v; }
    // Whether station B is part of the command when encoding; decoding leaves it.
    bool AssignStationB() const { return FAssignStationB; }
    void SetAssignStationB(bool v) { FAssignStationB = v; }
    TSpare Spare2() const { return FSpare2; }
    void SetSpare2(const TSpare& v) { StoreSpare(FSpare2, v); }

    bool GetCoordinates(double& LLat, double& LLon) const override { return ReportNoPosition(LLat, LLon); }

    static std::span<const TAISField<TAISMessage16>> Layout();
    // Station B, when it is part of the command.
    static std::span<const TAISField<TAISMessage16>> StationBLayout();

    // The columns of the text form.
    static const TAISTextForm<TAISMessage16>& TextForm();

protected:
    void EncodeFields() override;
    void DecodeFields() override;

private:
    TSpare FSpare1;
    uint32_t FDestinationIDA = 0;
    uint32_t FDestinationIDB = 0;
    uint16_t FOffsetA = 0;
    uint16_t FOffsetB = 0;
    uint16_t FIncrementA = 0;
    uint16_t FIncrementB = 0;
    bool FAssignStationB = false;
    TSpare FSpare2;
};
