/*
 * Binds the general collection reader to two element readers, one for bare attribute identifiers
 * and one for attributes with their values.
 */
#include "messages/AttributeMessages.h"

namespace vexlinklibrary {

void readAttributeIdCollection(const ByteBuffer& buffer, std::uint32_t& position, AttributeCollection& collection)
{
    readCollection(buffer, position, collection, readIdentifier);
}

void readAttributeValueCollection(const ByteBuffer& buffer, std::uint32_t& position, AttributeCollection& collection)
{
    readCollection(buffer, position, collection, readAttributeInfo);
}

} // namespace vexlinklibrary
