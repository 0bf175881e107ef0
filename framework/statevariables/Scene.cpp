/*
 * Picks state-variable values by their flags and keeps copies in the map the scene derives from,
 * then moves the whole set to or from a stream. The two masks steer capture only: they are not in
 * the record, so a scene that is read back keeps the masks it had.
 */
#include "statevariables/Scene.h"

#include "statevariables/SVBase.h"
#include "values/GlobalAddress.h"
#include "values/VexStream.h"

namespace TQ2 {

Scene::Scene(const VexString& name, std::uint16_t number)
    : m_name(name)
    , m_number(number)
{ }

void Scene::setFlagMasks(std::uint32_t required, std::uint32_t excluded)
{
    m_requiredFlags = required;
    m_excludedFlags = excluded;
}

bool Scene::wants(const SVBase& sv) const
{
    const std::uint32_t flags = sv.getFlags();
    // With the default masks, flags 0x10000 pass, while 0x10002 fail because bit 0x2 is excluded.
    return (flags & m_requiredFlags) == m_requiredFlags && (flags & m_excludedFlags) == 0;
}

void Scene::capture(SVBase& sv)
{
    // A refused state variable leaves an entry captured earlier under its address in place.
    if (wants(sv))
        (*this)[sv.getAddress()] = sv.getVexValue(internalRequester, true);
}

void Scene::writeToStream(VexStream& stream) const
{
    stream.writeString(m_name);
    stream.writeUWord(m_number);
    stream.writeULong(static_cast<unsigned>(size()));
    for (const auto& [address, value] : *this) {
        address.writeToStream(stream);
        value.write(stream);
    }
}

void Scene::readFromStream(VexStream& stream)
{
    stream.readString(m_name);
    m_number = stream.readUWord();
    clear();
    for (unsigned count = stream.readULong(); count > 0; --count) {
        LocalSVAddress address;
        address.readFromStream(stream);
        VexValue value;
        value.read(stream);
        (*this)[address] = value;
    }
}

} // namespace TQ2
