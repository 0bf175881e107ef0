#include "readers/ticpp/Document.h"

#include <tinyxml.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <mutex>

namespace ticpp {

namespace {

// Texts reach the readers as written: a script keeps its lines and a string
// its blanks. TinyXML holds this switch process-wide; nothing else sets it.
void keepWhiteSpace()
{
    static std::once_flag once;
    std::call_once(once, [] { TiXmlBase::SetCondenseWhiteSpace(false); });
}

// XML reads CR LF and a lone CR as one line feed; doing it before parsing
// makes line numbers and texts the same for every line-end convention.
std::string withLineFeeds(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r') {
            out += text[i];
            continue;
        }
        out += '\n';
        if (i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
    }
    return out;
}

// Description files are a few kilobytes; anything near this is not one.
constexpr std::size_t maximumTextSize = 16u << 20;

// "XML text", with the document's name when it has one.
std::string textCalled(const std::string& name)
{
    return name.empty() ? std::string("XML text") : "XML text \"" + name + "\"";
}

std::string tooLarge(const std::string& name, std::uintmax_t size)
{
    return textCalled(name) + " of " + std::to_string(size) + " bytes is larger than the limit of "
        + std::to_string(maximumTextSize) + " bytes";
}

// TinyXML parses and frees nested elements by recursion, so a deep enough
// nesting exhausts the stack; description files nest a handful of levels.
constexpr int maximumDepth = 1000;

// Walks the tags as XML does (comments, CDATA, declarations and quoted
// attribute values skipped) and gives the line where the nesting first
// passes the limit, or 0. Malformed text is left for the parser to report.
int lineTooDeep(const std::string& text)
{
    int depth = 0;
    int line = 1;
    std::size_t i = 0;
    const auto skipPast = [&](const char* end) {
        const std::size_t found = text.find(end, i);
        const std::size_t stop = found == std::string::npos ? text.size() : found + std::strlen(end);
        for (; i < stop; ++i)
            line += text[i] == '\n';
    };
    while (i < text.size()) {
        if (text[i] != '<') {
            line += text[i] == '\n';
            ++i;
            continue;
        }
        if (text.compare(i, 4, "<!--") == 0) {
            skipPast("-->");
        } else if (text.compare(i, 9, "<![CDATA[") == 0) {
            skipPast("]]>");
        } else if (text.compare(i, 2, "<?") == 0 || text.compare(i, 2, "<!") == 0) {
            skipPast(">");
        } else if (text.compare(i, 2, "</") == 0) {
            skipPast(">");
            depth = depth > 0 ? depth - 1 : 0;
        } else {
            const int tagLine = line;
            char quote = 0;
            char last = 0;
            for (++i; i < text.size(); ++i) {
                const char c = text[i];
                line += c == '\n';
                if (quote != 0) {
                    quote = c == quote ? 0 : quote;
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '>') {
                    ++i;
                    break;
                } else if (c != ' ' && c != '\t' && c != '\n') {
                    last = c;
                }
            }
            if (last != '/' && ++depth > maximumDepth)
                return tagLine;
        }
    }
    return 0;
}

} // namespace

Document::Document()
    : Document(std::string())
{ }

Document::Document(const std::string& name)
    : Node(nullptr)
    , m_document(std::make_unique<TiXmlDocument>(name))
    , m_name(name)
{
    m_node = m_document.get();
}

Document::~Document() = default;

void Document::Parse(const std::string& text)
{
    keepWhiteSpace();
    m_document->Clear();
    m_document->ClearError();
    if (text.size() > maximumTextSize)
        throw Exception(tooLarge(m_name, text.size()));
    const std::string normalised = withLineFeeds(text);
    if (const int line = lineTooDeep(normalised))
        throw Exception(textCalled(m_name) + " nests elements deeper than " + std::to_string(maximumDepth)
            + " levels at line " + std::to_string(line));
    m_document->Parse(normalised.c_str(), nullptr, TIXML_DEFAULT_ENCODING);
    if (m_document->Error()) {
        const std::string where = m_name.empty() ? std::string() : " in \"" + m_name + "\"";
        throw Exception("XML error" + where + ": " + m_document->ErrorDesc() + " at line "
            + std::to_string(m_document->ErrorRow()) + ", column " + std::to_string(m_document->ErrorCol()));
    }
}

void Document::LoadFile()
{
    std::ifstream file(m_name, std::ios::binary);
    if (!file)
        throw Exception("Could not open file \"" + m_name + "\"");
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    file.seekg(0, std::ios::beg);
    if (size < 0 || !file)
        throw Exception("Could not read file \"" + m_name + "\"");
    if (static_cast<std::size_t>(size) > maximumTextSize)
        throw Exception(tooLarge(m_name, static_cast<std::uintmax_t>(size)));
    std::string text(static_cast<std::size_t>(size), '\0');
    if (!file.read(&text[0], size))
        throw Exception("Could not read file \"" + m_name + "\"");
    Parse(text);
}

void Document::LoadFile(const std::string& fileName)
{
    m_name = fileName;
    m_document->SetValue(fileName);
    LoadFile();
}

} // namespace ticpp
