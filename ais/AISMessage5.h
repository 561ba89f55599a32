/*
 * Declares message 5, the static and voyage data, as plain fields with getters and setters. Text,
 * ETA and dimension keep their own types and are packed only by the layout. The setters store
 * values as given, without checking them against the layout's bit widths.
 */
#pragma once

#include "ais/AISMessageText.h"

// Static and voyage related data (message 5).
class TAISMessage5 : public TAISLayoutMessage<TAISMessage5> {
public:
    TAISMessage5();

    uint8_t AVI() const { return FAVI; }
    void SetAVI(uint8_t v) { FAVI = v; }
    uint32_t IMONumber() const { return FIMONumber; }
    void SetIMONumber(uint32_t v) { FIMONumber = v; }
    QString CallSign() const { return FCallSign; }
    void SetCallSign(const QString& v) { FCallSign = v; }
    QString Name() const { return FName; }
    void SetName(const QString& v) { FName = v; }
    uint8_t TypeOfShip() const { return FTypeOfShip; }
    void SetTypeOfShip(uint8_t v) { FTypeOfShip = v; }
    // One integer for the whole 30-bit dimension field; nothing here unpacks it.
    uint32_t Dimension() const { return FDimension; }
    void SetDimension(uint32_t v) { FDimension = v; }
    TTypeOfElecPosFix TypeOfElPosFix() const { return FTypeOfElPosFix; }
    void SetTypeOfElPosFix(TTypeOfElecPosFix v) { FTypeOfElPosFix = v; }
    TAISDateTime ETA() const { return FETA; }
    void SetETA(const TAISDateTime& v) { FETA = v; }
    // Stored raw; the layout gives this field a scale of 0.1.
    uint8_t MPSD() const { return FMPSD; }
    void SetMPSD(uint8_t v) { FMPSD = v; }
    QString Destination() const { return FDestination; }
    void SetDestination(const QString& v) { FDestination = v; }
    bool DTE() const { return FDTE; }
    void SetDTE(bool v) { FDTE = v; }
    TSpare Spare() const { return FSpare; }
    void SetSpare(const TSpare& v) { StoreSpare(FSpare, v); }

    // Message 5 carries no position, so no coordinates are reported.
    bool GetCoordinates(double& LLat, double& LLon) const override { return ReportNoPosition(LLat, LLon); }

    static std::span<const TAISField<TAISMessage5>> Layout();

    // The columns of the text form.
    static const TAISTextForm<TAISMessage5>& TextForm();

private:
    uint8_t FAVI = 0;
    uint32_t FIMONumber = 0;
    QString FCallSign;
    QString FName;
    uint8_t FTypeOfShip = 0;
    uint32_t FDimension = 0;
    TTypeOfElecPosFix FTypeOfElPosFix = 0;
    TAISDateTime FETA;
    uint8_t FMPSD = 0;
    QString FDestination;
    bool FDTE = false;
    TSpare FSpare;
};
