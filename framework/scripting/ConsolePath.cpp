#include "scripting/ConsolePath.h"

#include "values/Unbuilt.h"

namespace TQ2 {

void ConsolePath::resolve(const VexString&, Console*)
{
    unbuilt("ConsolePath::resolve");
}

void ConsolePath::push(ConsolePathElement*)
{
    unbuilt("ConsolePath::push");
}

ConsolePathElement* ConsolePath::back() const
{
    unbuilt("ConsolePath::back");
}

VexString ConsolePath::print() const
{
    unbuilt("ConsolePath::print");
}

} // namespace TQ2
