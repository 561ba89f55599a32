/*
 * Builds the message object for a received text in two steps. A header-only probe parses the text
 * first. Only when that succeeds is an object created of the class its message ID names. That
 * object then takes the probe's parsed bits through DecodeFrom and decodes its own fields from
 * them, so the text is parsed once. The two FromNMEAString overloads differ only in which Decode
 * of the probe they call, and FromProbe holds the steps they share.
 */
#include "ais/AISMessageCreate.h"

#include "ais/AISMessage10.h"
#include "ais/AISMessage12.h"
#include "ais/AISMessage14.h"
#include "ais/AISMessage15.h"
#include "ais/AISMessage16.h"
#include "ais/AISMessage17.h"
#include "ais/AISMessage18.h"
#include "ais/AISMessage19.h"
#include "ais/AISMessage1_2_3.h"
#include "ais/AISMessage21.h"
#include "ais/AISMessage22.h"
#include "ais/AISMessage23.h"
#include "ais/AISMessage24.h"
#include "ais/AISMessage25.h"
#include "ais/AISMessage26.h"
#include "ais/AISMessage27.h"
#include "ais/AISMessage4_11.h"
#include "ais/AISMessage5.h"
#include "ais/AISMessage6.h"
#include "ais/AISMessage60.h"
#include "ais/AISMessage7_13.h"
#include "ais/AISMessage8.h"
#include "ais/AISMessage9.h"

namespace {
// Reads the header of a received text, nothing more.
class TAISMessageProbe : public TAISMessageBase {
public:
    // TAISMessageBase declares GetCoordinates pure virtual, so the probe must override it to be
    // instantiated. It reports no position because it decodes no message fields.
    bool GetCoordinates(double& LLat, double& LLon) const override { return ReportNoPosition(LLat, LLon); }
};
} // namespace

std::unique_ptr<TAISMessageBase> TAISMessageCreate::CreateForID(uint8_t LMsgID)
{
    // IDs that share a layout share a class, which is handed the ID; for example, case 2 builds
    // TAISMessage1_2_3(2).
    switch (LMsgID) {
    case 1:
    case 2:
    case 3:
        return std::make_unique<TAISMessage1_2_3>(LMsgID);
    case 4:
    case 11:
        return std::make_unique<TAISMessage4_11>(LMsgID);
    case 5:
        return std::make_unique<TAISMessage5>();
    case 6:
        return std::make_unique<TAISMessage6>();
    case 7:
    case 13:
        return std::make_unique<TAISMessage7_13>(LMsgID);
    case 8:
        return std::make_unique<TAISMessage8>();
    case 9:
        return std::make_unique<TAISMessage9>();
    case 10:
        return std::make_unique<TAISMessage10>();
    case 12:
        return std::make_unique<TAISMessage12>();
    case 14:
        return std::make_unique<TAISMessage14>();
    case 15:
        return std::make_unique<TAISMessage15>();
    case 16:
        return std::make_unique<TAISMessage16>();
    case 17:
        return std::make_unique<TAISMessage17>();
    case 18:
        return std::make_unique<TAISMessage18>();
    case 19:
        return std::make_unique<TAISMessage19>();
    case 21:
        return std::make_unique<TAISMessage21>();
    case 22:
        return std::make_unique<TAISMessage22>();
    case 23:
        return std::make_unique<TAISMessage23>();
    case 24:
        return std::make_unique<TAISMessage24>();
    case 25:
        return std::make_unique<TAISMessage25>();
    case 26:
        return std::make_unique<TAISMessage26>();
    case 27:
        return std::make_unique<TAISMessage27>();
    case 60:
        return std::make_unique<TAISMessage60>();
    // Any ID without a case, such as 20 or 28, gives nullptr, which both FromNMEAString overloads
    // return to their caller unchanged.
    default:
        return nullptr;
    }
}

std::unique_ptr<TAISMessageBase> TAISMessageCreate::FromProbe(TAISMessageBase& LProbe, bool LDecoded)
{
    // The probe's message ID is only used after a successful Decode.
    if (!LDecoded)
        return nullptr;
    std::unique_ptr<TAISMessageBase> message = CreateForID(LProbe.MsgID());
    // The probe has parsed the text already; the new object decodes its fields from the same bits.
    if (message)
        message->DecodeFrom(LProbe);
    // Null either when the text did not decode or when its ID has no class; the caller cannot tell
    // these two apart.
    return message;
}

std::unique_ptr<TAISMessageBase> TAISMessageCreate::FromNMEAString(const QString& LNMEAStr)
{
    // The probe lives only for this call, and FromProbe is done with it before returning.
    TAISMessageProbe probe;
    const bool decoded = probe.Decode(LNMEAStr);
    return FromProbe(probe, decoded);
}

std::unique_ptr<TAISMessageBase> TAISMessageCreate::FromNMEAString(const QString& LNMEAStr, uint8_t LFillBits)
{
    TAISMessageProbe probe;
    const bool decoded = probe.Decode(LNMEAStr, LFillBits);
    return FromProbe(probe, decoded);
}
