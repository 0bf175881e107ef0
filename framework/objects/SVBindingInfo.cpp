#include "objects/SVBindingInfo.h"

#include "values/Unbuilt.h"

namespace TQ2 {

std::uint16_t SVBindingInfo::getSvId() const
{
    unbuilt("SVBindingInfo::getSvId");
}

std::uint32_t SVBindingInfo::getDAId() const
{
    unbuilt("SVBindingInfo::getDAId");
}

DAParameterIndex SVBindingInfo::getIndex() const
{
    unbuilt("SVBindingInfo::getIndex");
}

} // namespace TQ2
