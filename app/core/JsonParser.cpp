#include "JsonParser.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonParseError>
#include <QtCore/QString>

#include <algorithm>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Vorp {

namespace {

// Qt's own nesting limit: a deeper text is refused by Qt as well.
constexpr int nestingLimit = 1024;

struct Range
{
    int begin = 0;
    int end = 0;
};

// A member name as Qt compares it: the quoted text read by Qt itself, so
// that every escape decodes as Qt decodes it. A name Qt cannot read makes
// the whole text fail in Qt all the same.
std::string decodedName(std::string_view quoted)
{
    const QByteArray asArray = "[\"" + QByteArray(quoted.data(), static_cast<int>(quoted.size())) + "\"]";
    return QJsonDocument::fromJson(asArray).array().at(0).toString().toUtf8().toStdString();
}

// Finds, without judging the text, the objects and arrays that a later
// member of the same name replaces. Text that is no JSON gives whatever
// ranges; Qt refuses it later all the same.
class RepeatedMembers
{
public:
    explicit RepeatedMembers(const QByteArray& text)
        : m_text(text.constData(), static_cast<std::size_t>(text.size()))
    {
        scan();
    }

    bool tooDeep() const { return m_tooDeep; }
    int deepAt() const { return m_deepAt; }
    // The replaced values, outermost only, in text order.
    std::vector<Range> replaced() const
    {
        std::vector<Range> sorted = m_replaced;
        std::sort(sorted.begin(), sorted.end(), [](const Range& a, const Range& b) { return a.begin < b.begin; });
        std::vector<Range> outermost;
        for (const Range& range : sorted)
            if (outermost.empty() || range.begin >= outermost.back().end)
                outermost.push_back(range);
        return outermost;
    }

private:
    struct Frame
    {
        bool object = false;
        int begin = 0;
        // Objects: the next string names a member, or the member's value
        // comes next under key.
        bool expectName = false;
        bool named = false;
        std::string_view key;
        // This object's members whose last value is an object or array.
        std::unordered_map<std::string_view, Range> containers;
    };

    static bool delimits(char c)
    {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ',' || c == ':' || c == '{' || c == '}'
            || c == '[' || c == ']' || c == '"';
    }

    void scan()
    {
        const int size = static_cast<int>(m_text.size());
        int at = 0;
        while (at < size && !m_tooDeep) {
            const char c = m_text[static_cast<std::size_t>(at)];
            switch (c) {
            case ' ':
            case '\t':
            case '\n':
            case '\r':
            case ':':
                ++at;
                break;
            case ',':
                if (!m_stack.empty() && m_stack.back().object)
                    m_stack.back().expectName = true;
                ++at;
                break;
            case '{':
            case '[':
                m_stack.push_back(Frame { c == '{', at, c == '{', false, {}, {} });
                if (m_stack.size() > static_cast<std::size_t>(nestingLimit)) {
                    m_tooDeep = true;
                    m_deepAt = at;
                }
                ++at;
                break;
            case '}':
            case ']': {
                ++at;
                if (m_stack.empty())
                    break;
                const int begin = m_stack.back().begin;
                m_stack.pop_back();
                value({ begin, at }, true);
                break;
            }
            case '"':
                at = string(at);
                break;
            default: {
                const int begin = at;
                while (at < size && !delimits(m_text[static_cast<std::size_t>(at)]))
                    ++at;
                value({ begin, at }, false);
                break;
            }
            }
        }
    }

    // The string that opens at begin; where the text goes on after it.
    int string(int begin)
    {
        const int size = static_cast<int>(m_text.size());
        int at = begin + 1;
        bool escaped = false;
        while (at < size && m_text[static_cast<std::size_t>(at)] != '"') {
            if (m_text[static_cast<std::size_t>(at)] == '\\') {
                escaped = true;
                ++at;
            }
            ++at;
        }
        const int contentEnd = std::min(at, size);
        const int end = std::min(at + 1, size);
        if (m_stack.empty() || !m_stack.back().object || !m_stack.back().expectName) {
            value({ begin, end }, false);
            return end;
        }
        Frame& frame = m_stack.back();
        std::string_view quoted
            = m_text.substr(static_cast<std::size_t>(begin + 1), static_cast<std::size_t>(contentEnd - begin - 1));
        if (escaped) {
            m_decoded.push_back(decodedName(quoted));
            quoted = m_decoded.back();
        }
        frame.key = quoted;
        frame.named = true;
        frame.expectName = false;
        return end;
    }

    void value(const Range& range, bool container)
    {
        if (m_stack.empty() || !m_stack.back().object || !m_stack.back().named)
            return;
        Frame& frame = m_stack.back();
        frame.named = false;
        const auto found = frame.containers.find(frame.key);
        if (found == frame.containers.end()) {
            if (container)
                frame.containers.emplace(frame.key, range);
            return;
        }
        m_replaced.push_back(found->second);
        if (container)
            found->second = range;
        else
            frame.containers.erase(found);
    }

    std::string_view m_text;
    std::vector<Frame> m_stack;
    // Decoded names, kept while the frames point at them.
    std::deque<std::string> m_decoded;
    std::vector<Range> m_replaced;
    bool m_tooDeep = false;
    int m_deepAt = 0;
};

} // namespace

QJsonDocument parseJson(const QByteArray& text, QJsonParseError* error)
{
    const RepeatedMembers members(text);
    if (members.tooDeep()) {
        if (error != nullptr) {
            error->offset = members.deepAt();
            error->error = QJsonParseError::DeepNesting;
        }
        return {};
    }
    const std::vector<Range> replaced = members.replaced();
    if (replaced.empty())
        return QJsonDocument::fromJson(text, error);
    // Each replaced value must parse where it stands, as Qt would have parsed
    // it; then a scalar in its place is what Qt drops without a leak.
    QByteArray blanked = text;
    for (const Range& range : replaced) {
        QJsonParseError part {};
        parseJson(text.mid(range.begin, range.end - range.begin), &part);
        if (part.error != QJsonParseError::NoError) {
            if (error != nullptr) {
                *error = part;
                error->offset += range.begin;
            }
            return {};
        }
        blanked[range.begin] = '0';
        std::fill(blanked.begin() + range.begin + 1, blanked.begin() + range.end, ' ');
    }
    return QJsonDocument::fromJson(blanked, error);
}

} // namespace Vorp
