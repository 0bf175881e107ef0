#pragma once

#include "definitions/MemberInfo.h"
#include "definitions/StructureMember.h"

#include <memory>
#include <string>
#include <vector>

namespace FrameworkTest {

// A leaf standing where a state-variable definition would: building it
// writes "<composed name> <SV id>" to the shared log (the id is its own plus
// the SV offset it received), and it answers the SV lookups for that id and
// for texts holding its name.
class ProbeMember : public TQ2::StructureMember
{
public:
    using Log = std::shared_ptr<std::vector<std::string>>;

    ProbeMember(const TQ2::VexString& name, std::uint16_t svId, Log log)
        : m_name(name)
        , m_svId(svId)
        , m_log(std::move(log))
    { }

    std::uint32_t getKind() const override { return 99; }

    void instantiate(TQ2::VexObjectStructure&, std::int32_t svIdOffset, std::int32_t daIdOffset, std::int32_t xOffset,
        std::int32_t yOffset, TQ2::MemberInfo& info, bool reevaluate) override
    {
        if (!evaluateCondition(reevaluate))
            return;
        info.setGroupName(4, m_name);
        TQ2::VexString name;
        info.composeName(name);
        std::string line = name + " " + std::to_string(static_cast<std::uint16_t>(m_svId + svIdOffset));
        if (daIdOffset != 0 || xOffset != 0 || yOffset != 0)
            line += " da " + std::to_string(daIdOffset) + " x " + std::to_string(xOffset) + " y "
                + std::to_string(yOffset);
        m_log->push_back(line);
    }

    bool findSVById(std::uint16_t svId, TQ2::MemberInfo& info) override
    {
        if (svId != m_svId)
            return false;
        info.setGroupName(4, m_name);
        return true;
    }

    bool findSVByName(const TQ2::VexString& text, std::uint32_t& svId) override
    {
        if (text.find(m_name) == TQ2::VexString::npos)
            return false;
        svId = m_svId;
        return true;
    }

private:
    TQ2::VexString m_name;
    std::uint16_t m_svId;
    Log m_log;
};

} // namespace FrameworkTest
