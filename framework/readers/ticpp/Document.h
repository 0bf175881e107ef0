#pragma once

#include "readers/ticpp/Element.h"
#include "readers/ticpp/Node.h"

#include <memory>
#include <string>

class TiXmlDocument;

namespace ticpp {

// Owns a parsed XML text. Line ends are taken as line feeds whatever the
// text uses, and texts keep their white space as written.
class Document : public Node
{
public:
    Document();
    // The name is the file that LoadFile reads, and names the document in
    // messages.
    explicit Document(const std::string& name);
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;
    ~Document();

    // Replaces the content by the parsed text; malformed text throws.
    void Parse(const std::string& text);
    // Reads and parses the file named by the document's name, or the given
    // file (which then becomes the name).
    void LoadFile();
    void LoadFile(const std::string& fileName);

private:
    std::unique_ptr<TiXmlDocument> m_document;
    std::string m_name;
};

} // namespace ticpp
