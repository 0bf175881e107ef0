/*
 * Copies text to a stream in whole runs, breaking off only where a character needs an entity.
 */
#include "readers/XmlEscape.h"

namespace TQ2 {

void writeEscapedXml(std::ostream& out, const std::string& text)
{
    // Marks the first character not yet written. For "a<b", i = 1 writes "a" and the entity, start
    // becomes 2, and the tail writes "b".
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char* entity = nullptr;
        switch (text[i]) {
        case '&':
            entity = "&amp;";
            break;
        case '<':
            entity = "&lt;";
            break;
        case '>':
            entity = "&gt;";
            break;
        case '\'':
            entity = "&apos;";
            break;
        case '"':
            entity = "&quot;";
            break;
        default:
            // Continues the for loop, so an ordinary character just lengthens the run.
            continue;
        }
        out.write(text.data() + start, static_cast<std::streamsize>(i - start));
        out << entity;
        start = i + 1;
    }
    out.write(text.data() + start, static_cast<std::streamsize>(text.size() - start));
}

} // namespace TQ2
