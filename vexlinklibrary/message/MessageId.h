/*
 * Names the 16-bit values of the header's id and flags fields. Both enums are unscoped and based
 * on uint16_t, so their values pass into MessageHeader and mix with its flags without a cast. The
 * numbers are wire format: changing one breaks the exchange with peers that use the old value.
 */
#pragma once

#include <cstdint>

namespace vexlinklibrary {

// The message ids as they stand in the header.
enum MessageId : std::uint16_t
{
    idDiscoInfo = 0x0000,
    idGetNetworkInfo = 0x0002,
    idRequestAddress = 0x0004,
    idAddressUsed = 0x0005,
    idSetAddress = 0x0006,
    idGoodbye = 0x0007,
    idHello = 0x0008,
    idMultiSVSet = 0x0100,
    idMultiObjectSVSet = 0x0101,
    idMultiSVSetPercent = 0x0102,
    idMultiSVGet = 0x0103,
    idMultiSVGetPercent = 0x0104,
    idMultiSVGetValueString = 0x0105,
    idMultiSVGetAttributes = 0x010B,
    idMultiSVSetAttributes = 0x010C,
    idGetAttributes = 0x010D,
    idSetAttributes = 0x010E,
    idMultiSVSubscribe = 0x010F,
    idMultiSVSubscribeString = 0x0110,
    idMultiSVSubscribePercent = 0x0111,
    idMultiSVUnSubscribe = 0x0112,
    idSVSubscribeAll = 0x0113,
    idSVUnSubscribeAll = 0x0114,
    idSubscribeEventLog = 0x0115,
    idDescribeVD = 0x0119,
    idGetVDList = 0x011A,
    idGetSVList = 0x011C,
    idGetObjectList = 0x011E,
    idStore = 0x0124,
    idRecallMsg = 0x0125,
    idSetVenueTable = 0x0126,
    idGetVenueTable = 0x0127,
    idLocate = 0x0129,
    idUnSubscribeEventLog = 0x012B,
    idRequestEventLog = 0x012C,
};

// Header flag bits.
enum MessageFlag : std::uint16_t
{
    flagDescribe = 0x0001,
    flagInformation = 0x0004,
    flagError = 0x0008,
    flagConnection = 0x0020,
    // Adds six bytes to the header, and is not among the bits of supportedFlags: 0x012F & 0x0040
    // is 0.
    flagMultiPart = 0x0040,
    flagSession = 0x0100,
};

// The flag set announced to peers in Hello.
constexpr std::uint16_t supportedFlags = 0x012F;

} // namespace vexlinklibrary
