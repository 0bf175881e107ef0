/*
 * Copies the referenced piece of a text into a given string or into a new VexString, which stays
 * as constructed when there is no text.
 */
#include "scripting/SubStringRef.h"

namespace TQ2 {

void SubStringRef::copyTo(std::string& target) const
{
    // std::string::assign throws std::out_of_range when start lies past the end of the text, and
    // cuts a length that reaches beyond it.
    if (text != nullptr)
        target.assign(*text, start, length);
}

VexString SubStringRef::toString() const
{
    VexString result;
    copyTo(result);
    return result;
}

} // namespace TQ2
