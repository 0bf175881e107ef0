#pragma once

#include "values/GlobalAddress.h"
#include "values/IdOrName.h"

#include <cstdint>
#include <map>
#include <vector>

namespace TQ2 {

class VexStream;

// Rights masks: reach children (R), change attributes (W), read (g) and set
// (s) state-variable values.
enum Rights : std::uint32_t
{
    RightReach = 0x1,
    RightChangeAttributes = 0x2,
    RightReadSV = 0x10000,
    RightSetSV = 0x20000,
    RightAll = 0xFFFFFFFFu
};

// One session's rights on one state variable; ordered by session, then SV.
struct SvRightsKey
{
    SvRightsKey() = default;
    SvRightsKey(std::uint16_t svId, std::uint16_t sessionId)
        : svId(svId)
        , sessionId(sessionId)
    { }
    bool operator<(const SvRightsKey& other) const
    {
        return sessionId != other.sessionId ? sessionId < other.sessionId : svId < other.svId;
    }
    bool operator==(const SvRightsKey& other) const { return svId == other.svId && sessionId == other.sessionId; }

    std::uint16_t svId = 0;
    std::uint16_t sessionId = 0;
};

VexStream& operator<<(VexStream& stream, const SvRightsKey& key);
VexStream& operator>>(VexStream& stream, SvRightsKey& key);

// What each session may do with an object and its state variables.
class ObjectRights
{
public:
    // Session 0: nothing; session 1: everything.
    ObjectRights();

    std::uint32_t getSessionRights(const Session& session, std::uint32_t mask) const;
    std::uint32_t getSvRights(const Session& session, std::uint16_t svId, std::uint32_t mask) const;
    void setSessionRights(const Session& session, std::uint32_t mask);
    void setSvRights(const Session& session, std::uint16_t svId, std::uint32_t mask);
    void modifySessionRights(const Session& session, std::uint32_t add, std::uint32_t remove);
    void modifySvRights(const Session& session, std::uint16_t svId, std::uint32_t add, std::uint32_t remove);
    void clearSession(const Session& session);

    void writeToStream(VexStream& stream) const;
    void readFromStream(VexStream& stream);

private:
    void growTo(std::uint16_t sessionId);

    std::vector<std::uint32_t> m_sessionRights;
    std::map<SvRightsKey, std::uint32_t> m_svRights;
};

// The rights of one user on one object instance, kept in its settings.
struct UserRightsSettings
{
    std::uint32_t objectRights = 0;
    std::map<IdOrName, std::uint32_t> svRights;

    void writeToStream(VexStream& stream) const;
    void readFromStream(VexStream& stream);
};

VexStream& operator<<(VexStream& stream, const UserRightsSettings& settings);
VexStream& operator>>(VexStream& stream, UserRightsSettings& settings);

} // namespace TQ2
