#include "scripting/SubStringRef.h"

namespace TQ2 {

void SubStringRef::copyTo(std::string& target) const
{
    if (text != nullptr)
        target.assign(*text, start, length);
}

bool SubStringRef::equals(const std::string& other) const
{
    return text != nullptr && other.size() == length && text->compare(start, length, other) == 0;
}

VexString SubStringRef::toString() const
{
    VexString result;
    copyTo(result);
    return result;
}

} // namespace TQ2
