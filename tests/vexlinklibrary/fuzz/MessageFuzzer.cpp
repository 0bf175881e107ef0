// Peer bytes into the stream framer and every receiving constructor: only
// NetworkException may leave a decoder.
#include "message/MessageHeader.h"
#include "message/MessageId.h"
#include "messages/AttributeMessages.h"
#include "messages/DiscoveryMessages.h"
#include "messages/EventLogMessages.h"
#include "messages/ListMessages.h"
#include "messages/MultiObjectSVSet.h"
#include "messages/SVValueMessages.h"
#include "messages/SessionMessages.h"
#include "messages/StoreMessages.h"
#include "messages/SubscriptionMessages.h"
#include "messages/VenueRecallMappings.h"
#include "transport/MessageFramer.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>

using namespace vexlinklibrary;

namespace {

using Decoder = std::function<void(const ByteBuffer&)>;

// Wraps the receiving constructor of M as a Decoder. Constructing the message is the whole
// exercise: the object is dropped at once, and only an exception, a crash or a sanitizer report
// can make the run fail.
template <typename M> Decoder decoder()
{
    return [](const ByteBuffer& bytes) { M message(bytes); };
}

// By message id: the request form and the information form.
const std::map<std::uint16_t, std::pair<Decoder, Decoder>>& decoders()
{
    // Built on the first call and reused for later inputs. A message id without a row here never
    // reaches its constructor, so a new message type needs one. Where both forms share a layout
    // the same decoder stands twice, and the information flag in the header then changes nothing.
    static const std::map<std::uint16_t, std::pair<Decoder, Decoder>> table = {
        { idDiscoInfo, { decoder<DiscoInfo>(), decoder<DiscoInfo>() } },
        { idGetNetworkInfo, { decoder<GetNetworkInfo>(), decoder<GetNetworkInfoInformation>() } },
        { idRequestAddress, { decoder<RequestAddress>(), decoder<RequestAddress>() } },
        { idAddressUsed, { decoder<AddressUsed>(), decoder<AddressUsed>() } },
        { idSetAddress, { decoder<SetAddress>(), decoder<SetAddress>() } },
        { idGoodbye, { decoder<Goodbye>(), decoder<Goodbye>() } },
        { idHello, { decoder<Hello>(), decoder<Hello>() } },
        { idMultiSVSet, { decoder<MultiSVSet>(), decoder<MultiSVSetInformation>() } },
        { idMultiObjectSVSet, { decoder<MultiObjectSVSet>(), decoder<MultiObjectSVSetInformation>() } },
        { idMultiSVSetPercent, { decoder<MultiSVSetPercent>(), decoder<MultiSVSetPercentInformation>() } },
        { idMultiSVGet, { decoder<MultiSVGet>(), decoder<MultiSVGetInformation>() } },
        { idMultiSVGetPercent, { decoder<MultiSVGetPercent>(), decoder<MultiSVGetPercentInformation>() } },
        { idMultiSVGetValueString, { decoder<MultiSVGetValueString>(), decoder<MultiSVGetValueStringInformation>() } },
        { idMultiSVGetAttributes, { decoder<MultiSVGetAttributes>(), decoder<MultiSVGetAttributesInformation>() } },
        { idMultiSVSetAttributes, { decoder<MultiSVSetAttributes>(), decoder<MultiSVSetAttributes>() } },
        { idGetAttributes, { decoder<GetAttributes>(), decoder<GetAttributesInformation>() } },
        { idSetAttributes, { decoder<SetAttributes>(), decoder<SetAttributes>() } },
        { idMultiSVSubscribe, { decoder<MultiSVSubscribe>(), decoder<MultiSVSubscribe>() } },
        { idMultiSVSubscribeString, { decoder<MultiSVSubscribeString>(), decoder<MultiSVSubscribeString>() } },
        { idMultiSVSubscribePercent, { decoder<MultiSVSubscribePercent>(), decoder<MultiSVSubscribePercent>() } },
        { idMultiSVUnSubscribe, { decoder<MultiSVUnSubscribe>(), decoder<MultiSVUnSubscribe>() } },
        { idSVSubscribeAll, { decoder<SVSubscribeAll>(), decoder<SVSubscribeAll>() } },
        { idSVUnSubscribeAll, { decoder<SVUnSubscribeAll>(), decoder<SVUnSubscribeAll>() } },
        { idSubscribeEventLog, { decoder<SubscribeEventLog>(), decoder<SubscribeEventLog>() } },
        { idDescribeVD, { decoder<DescribeVD>(), decoder<DescribeVD>() } },
        { idGetVDList, { decoder<GetVDList>(), decoder<GetVDListInformation>() } },
        { idGetSVList, { decoder<GetSVList>(), decoder<GetSVListInformation>() } },
        { idGetObjectList, { decoder<GetObjectList>(), decoder<GetObjectListInformation>() } },
        { idStore, { decoder<Store>(), decoder<StoreInformation>() } },
        { idRecallMsg, { decoder<RecallMsg>(), decoder<RecallMsg>() } },
        { idSetVenueTable, { decoder<SetVenueTable>(), decoder<SetVenueTable>() } },
        { idGetVenueTable, { decoder<GetVenueTable>(), decoder<GetVenueTableInformation>() } },
        { idLocate, { decoder<Locate>(), decoder<Locate>() } },
        { idUnSubscribeEventLog, { decoder<UnSubscribeEventLog>(), decoder<UnSubscribeEventLog>() } },
        { idRequestEventLog, { decoder<RequestEventLog>(), decoder<RequestEventLogInformation>() } },
    };
    return table;
}

// Decodes one message by reading its header, looking up the id and running the constructor for the
// form the header names. Only NetworkException is caught, as the accepted way to refuse input. Any
// other exception, such as std::out_of_range or std::bad_alloc, passes through and ends the run as
// a finding.
void decode(const ByteBuffer& bytes)
{
    try {
        // The header is parsed inside the try, so bytes it refuses with a NetworkException count
        // as a normal outcome. The message constructor later gets the same whole buffer, header
        // included, not just the rest.
        const MessageHeader header(bytes);
        const auto found = decoders().find(header.messageId());
        // Random ids mostly miss the table, so a miss is an ordinary end and not an error.
        if (found == decoders().end())
            return;
        (header.isInformation() ? found->second.second : found->second.first)(bytes);
    } catch (const NetworkException&) { }
}

} // namespace

// Uses each input twice, because the two paths reach different code: decode sees the bytes as they
// came, whatever length the header claims, while the framer first cuts them into messages.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // As one datagram, and as a stream cut into messages.
    decode(ByteBuffer(data, data + size));
    // A new framer for each input means no leftover bytes carry over, so an input that fails can
    // be replayed alone with the same result.
    MessageFramer framer(1024 * 1024);
    framer.append(data, size);
    // Filled by the framer and not examined: refusing the stream is as acceptable as delivering
    // it. The deliverAll call itself stands outside any try, so an exception from the framer would
    // end the run.
    std::string refusal;
    framer.deliverAll(
        [](const ByteBuffer& message) {
            // decode absorbs a NetworkException, and the callback returns true regardless, so a
            // message that is refused does not keep later ones in the same stream from being
            // tried.
            decode(message);
            return true;
        },
        refusal);
    return 0;
}
