#include "objects/VD.h"

#include "definitions/VexObjectStructure.h"
#include "values/Unbuilt.h"

namespace TQ2 {

VD::VD(std::uint8_t vdId, std::uint16_t classId, const VexString& name, VexObjectStructure* structure)
    : VexObject(0, classId, name, structure)
    , m_vdId(vdId)
{ }

VD::VD(std::uint16_t classId)
    : VexObject(classId)
{ }

Device& VD::getDevice() const
{
    unbuilt("VD::getDevice");
}

} // namespace TQ2
