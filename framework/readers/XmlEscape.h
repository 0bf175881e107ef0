#pragma once

#include <ostream>
#include <string>

namespace TQ2 {

// Writes the text so that it reads back unchanged as an attribute value in
// either quote or as element text: & < > ' " become entities; tabs and line
// breaks stay as they are.
void writeEscapedXml(std::ostream& out, const std::string& text);

} // namespace TQ2
