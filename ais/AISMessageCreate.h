#pragma once

#include "ais/AISMessageBase.h"

#include <QString>
#include <memory>

// Turns a received text into a message object of the class its message ID names.
class TAISMessageCreate {
public:
    TAISMessageCreate() = delete;

    // LNMEAStr: an armoured payload, VDM/VDO sentences of one message or the raw test-script form.
    // Nothing for a text that does not decode or an ID without a class (0, 20, 28 to 59, 61 to 63).
    static std::unique_ptr<TAISMessageBase> FromNMEAString(const QString& LNMEAStr);
    // The same for a bare payload whose last LFillBits bits are padding (0 to 5, or 6 for a padded character).
    static std::unique_ptr<TAISMessageBase> FromNMEAString(const QString& LNMEAStr, uint8_t LFillBits);

private:
    // A new message object of the class for a message ID; nothing for an ID without a class.
    static std::unique_ptr<TAISMessageBase> CreateForID(uint8_t LMsgID);
    static std::unique_ptr<TAISMessageBase> FromProbe(TAISMessageBase& LProbe, bool LDecoded);
};
