/*
 * Builds the text that identifies an expression in a log. It walks the context chain from the
 * given context through its parents and gathers source locations and the nearest object, then
 * appends whatever was found.
 */
#include "scripting/ExpressionOwner.h"

#include "definitions/StructureMember.h"
#include "objects/VexObject.h"

#include <algorithm>

namespace TQ2 {

namespace {

constexpr std::size_t shownLength = 60;

// The expression on one line and of a readable length.
std::string shown(const VexString& expression)
{
    std::string text = expression.substr(0, shownLength);
    // The cast keeps bytes from 0x80 up, as in UTF-8 text, from being negative and taken for
    // control characters.
    std::replace_if(
        text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }, ' ');
    if (expression.size() > shownLength)
        text += "...";
    return text;
}

} // namespace

std::string describeExpressionOwner(const VexString& expression, ScriptVariableContext* context)
{
    std::string text = "expression \"" + shown(expression) + "\"";
    // The innermost source location and the outermost one (the file), and
    // the object being built or bound.
    std::string innermost;
    std::string outermost;
    const VexObject* object = nullptr;
    for (ScriptVariableContext* link = context; link != nullptr; link = link->getParentContext()) {
        if (const auto* member = dynamic_cast<const StructureMember*>(link)) {
            const VexString location = member->getSourceLocation();
            if (location.empty())
                continue;
            // The first location stays and each later one overwrites outermost: A, B, C gives A
            // and C, and a single location leaves outermost empty.
            if (innermost.empty())
                innermost = location;
            else
                outermost = location;
        } else if (object == nullptr) {
            // The object test stops after the first hit, so the object nearest to the expression
            // is named.
            object = dynamic_cast<const VexObject*>(link);
        }
    }
    if (object != nullptr)
        text += " of object \"" + object->getName() + "\"";
    if (!innermost.empty())
        text += " " + innermost;
    if (!outermost.empty())
        text += " " + outermost;
    if (context == nullptr)
        text += " without context";
    return text;
}

} // namespace TQ2
