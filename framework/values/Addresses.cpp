/*
 * Puts the address types into a stream and takes them back out, each type coding its own fields
 * and handing the nested address to that address's own method. An id precedes the object address
 * it belongs to, so the read methods must keep the same field order as the write methods. The
 * stream operators add no format of their own: they go through two templates to writeToStream and
 * readFromStream.
 */
#include "values/GlobalAddress.h"
#include "values/LocalAttributeAddress.h"
#include "values/LocalDAAddress.h"
#include "values/LocalSVAddress.h"
#include "values/VexStream.h"

namespace TQ2 {

// Keeps the object part alone; the session and device address are dropped, so the result cannot be
// turned back into the full network address.
LocalObjectAddress::LocalObjectAddress(const NetObjectAddress& address)
    : LocalObjectAddress(address.objectAddress)
{ }

void LocalObjectAddress::writeToStream(VexStream& stream) const
{
    stream.writeUByte(vdId);
    stream.writeULong(objectId);
}

void LocalObjectAddress::readFromStream(VexStream& stream)
{
    // Each field is stored as soon as it is read, so a read that throws midway leaves the earlier
    // fields changed.
    vdId = stream.readUByte();
    objectId = stream.readULong();
}

void LocalSVAddress::writeToStream(VexStream& stream) const
{
    stream.writeUWord(svId);
    objectAddress.writeToStream(stream);
}

void LocalSVAddress::readFromStream(VexStream& stream)
{
    svId = stream.readUWord();
    objectAddress.readFromStream(stream);
}

void LocalAttributeAddress::writeToStream(VexStream& stream) const
{
    stream.writeUWord(attributeId);
    objectAddress.writeToStream(stream);
}

void LocalAttributeAddress::readFromStream(VexStream& stream)
{
    attributeId = stream.readUWord();
    objectAddress.readFromStream(stream);
}

void LocalDAAddress::writeToStream(VexStream& stream) const
{
    stream.writeULong(daId);
    objectAddress.writeToStream(stream);
}

void LocalDAAddress::readFromStream(VexStream& stream)
{
    daId = stream.readULong();
    objectAddress.readFromStream(stream);
}

void Session::writeToStream(VexStream& stream) const
{
    stream.writeUWord(id);
}

void Session::readFromStream(VexStream& stream)
{
    id = stream.readUWord();
}

void NetObjectAddress::writeToStream(VexStream& stream) const
{
    session.writeToStream(stream);
    stream.writeUWord(deviceAddress);
    objectAddress.writeToStream(stream);
}

void NetObjectAddress::readFromStream(VexStream& stream)
{
    // The session is read only when the stream's property 0 is above 7. At 7 the next word is
    // taken as the device address and the session already held here stays; at 8 the first word is
    // the session. The unsigned comparison puts a negative property above 7 as well.
    if (static_cast<unsigned>(stream.getProperty(0)) > 7)
        session.readFromStream(stream);
    deviceAddress = stream.readUWord();
    objectAddress.readFromStream(stream);
}

// Returning the same stream is what lets the operators be chained.
template <typename Address> VexStream& writeAddress(VexStream& stream, const Address& address)
{
    address.writeToStream(stream);
    return stream;
}

template <typename Address> VexStream& readAddress(VexStream& stream, Address& address)
{
    address.readFromStream(stream);
    return stream;
}

VexStream& operator<<(VexStream& s, const LocalObjectAddress& a)
{
    return writeAddress(s, a);
}
VexStream& operator>>(VexStream& s, LocalObjectAddress& a)
{
    return readAddress(s, a);
}
VexStream& operator<<(VexStream& s, const NetObjectAddress& a)
{
    return writeAddress(s, a);
}
VexStream& operator>>(VexStream& s, NetObjectAddress& a)
{
    return readAddress(s, a);
}
VexStream& operator<<(VexStream& s, const LocalSVAddress& a)
{
    return writeAddress(s, a);
}
VexStream& operator>>(VexStream& s, LocalSVAddress& a)
{
    return readAddress(s, a);
}
VexStream& operator<<(VexStream& s, const LocalAttributeAddress& a)
{
    return writeAddress(s, a);
}
VexStream& operator>>(VexStream& s, LocalAttributeAddress& a)
{
    return readAddress(s, a);
}
VexStream& operator<<(VexStream& s, const LocalDAAddress& a)
{
    return writeAddress(s, a);
}
VexStream& operator>>(VexStream& s, LocalDAAddress& a)
{
    return readAddress(s, a);
}

} // namespace TQ2
