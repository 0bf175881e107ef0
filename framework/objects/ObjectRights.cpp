/*
 * Combines and streams the rights masks that sessions hold on an object and its SVs. Object-wide
 * masks sit in a vector indexed by session id, and masks for single SVs in a map. An SV query
 * joins the two, so an SV entry can add to a session's rights but not take any away.
 */
#include "objects/ObjectRights.h"

#include "values/StreamOperators.h"

namespace TQ2 {

VexStream& operator<<(VexStream& stream, const SvRightsKey& key)
{
    stream.writeUWord(key.svId);
    stream.writeUWord(key.sessionId);
    return stream;
}

VexStream& operator>>(VexStream& stream, SvRightsKey& key)
{
    key.svId = stream.readUWord();
    key.sessionId = stream.readUWord();
    return stream;
}

ObjectRights::ObjectRights()
    : m_sessionRights { 0, RightAll }
{ }

void ObjectRights::growTo(std::uint16_t sessionId)
{
    // Setting rights for session 5 on the initial two entries makes the size 6 and leaves sessions
    // 2 to 4 without rights.
    if (m_sessionRights.size() <= sessionId)
        m_sessionRights.resize(static_cast<std::size_t>(sessionId) + 1, 0);
}

std::uint32_t ObjectRights::getSessionRights(const Session& session, std::uint32_t mask) const
{
    // A session beyond the end of the vector has no rights; asking does not grow it.
    return session.id < m_sessionRights.size() ? (mask & m_sessionRights[session.id]) : 0;
}

std::uint32_t ObjectRights::getSvRights(const Session& session, std::uint16_t svId, std::uint32_t mask) const
{
    const std::uint32_t granted = getSessionRights(session, mask);
    if (granted == mask)
        return mask;
    const auto it = m_svRights.find(SvRightsKey(svId, session.id));
    // With mask 0x30000, session rights 0x10000 and an SV entry of 0x20000, the result is 0x30000.
    return it == m_svRights.end() ? granted : (mask & (granted | it->second));
}

void ObjectRights::setSessionRights(const Session& session, std::uint32_t mask)
{
    growTo(session.id);
    m_sessionRights[session.id] = mask;
}

void ObjectRights::setSvRights(const Session& session, std::uint16_t svId, std::uint32_t mask)
{
    m_svRights[SvRightsKey(svId, session.id)] = mask;
}

void ObjectRights::modifySessionRights(const Session& session, std::uint32_t add, std::uint32_t remove)
{
    growTo(session.id);
    // Removal comes last, so a bit named in both add and remove ends up cleared.
    m_sessionRights[session.id] = (m_sessionRights[session.id] | add) & ~remove;
}

void ObjectRights::modifySvRights(const Session& session, std::uint16_t svId, std::uint32_t add, std::uint32_t remove)
{
    const SvRightsKey key(svId, session.id);
    const auto it = m_svRights.find(key);
    if (it == m_svRights.end())
        m_svRights[key] = add;
    else
        it->second = (it->second | add) & ~remove;
}

void ObjectRights::clearSession(const Session& session)
{
    if (session.id < m_sessionRights.size())
        m_sessionRights[session.id] = 0;
    // SV entries left behind would apply to a later session with the same id. Erasing returns the
    // next iterator, which keeps the walk valid.
    for (auto it = m_svRights.begin(); it != m_svRights.end();)
        it = it->first.sessionId == session.id ? m_svRights.erase(it) : std::next(it);
}

void ObjectRights::writeToStream(VexStream& stream) const
{
    stream << m_sessionRights << m_svRights;
}

void ObjectRights::readFromStream(VexStream& stream)
{
    // The order must match writeToStream.
    stream >> m_sessionRights >> m_svRights;
}

void UserRightsSettings::writeToStream(VexStream& stream) const
{
    stream.writeULong(objectRights);
    stream << svRights;
}

void UserRightsSettings::readFromStream(VexStream& stream)
{
    objectRights = stream.readULong();
    stream >> svRights;
}

VexStream& operator<<(VexStream& stream, const UserRightsSettings& settings)
{
    settings.writeToStream(stream);
    return stream;
}

VexStream& operator>>(VexStream& stream, UserRightsSettings& settings)
{
    settings.readFromStream(stream);
    return stream;
}

} // namespace TQ2
