/*
 * Streams a key as number, name and flag, in that order. Both values travel whichever one is in
 * use, so read must mirror write exactly.
 */
#include "values/IdOrName.h"

#include "values/VexStream.h"

namespace TQ2 {

void IdOrName::write(VexStream& stream) const
{
    stream.writeULong(m_id);
    stream.writeString(m_name);
    stream.writeUByte(m_byName ? 1 : 0);
}

void IdOrName::read(VexStream& stream)
{
    m_id = stream.readULong();
    stream.readString(m_name);
    // Any nonzero byte marks a name key.
    m_byName = stream.readUByte() != 0;
}

VexStream& operator<<(VexStream& stream, const IdOrName& key)
{
    key.write(stream);
    return stream;
}

VexStream& operator>>(VexStream& stream, IdOrName& key)
{
    key.read(stream);
    return stream;
}

} // namespace TQ2
