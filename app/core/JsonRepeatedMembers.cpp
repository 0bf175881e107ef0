#include "JsonRepeatedMembers.h"

#include <QtCore/QHash>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QJsonParseError>

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>

namespace Vorp {

namespace {

// Qt's own nesting limit: Qt refuses a text at its first bracket past it, so
// nothing after that bracket reaches a document.
constexpr std::size_t nestingLimit = 1024;

// Taking renamed members out one by one moves the rest of the object each
// time; past this many the object is built again from what stays (in the
// order QJsonObject keeps, which Qt's reader does not always).
constexpr int removedOneByOne = 8;

// A quoted name as Qt reads it, so that every escape decodes as Qt decodes
// it; nothing when Qt cannot read it (Qt then refuses the whole text).
std::optional<QString> nameAsQtReadsIt(std::string_view quoted)
{
    const QByteArray asArray = "[\"" + QByteArray(quoted.data(), static_cast<int>(quoted.size())) + "\"]";
    QJsonParseError error {};
    const QJsonDocument document = QJsonDocument::fromJson(asArray, &error);
    if (error.error != QJsonParseError::NoError)
        return std::nullopt;
    return document.array().at(0).toString();
}

void appendUtf8(std::string& bytes, uint c)
{
    if (c < 0x80) {
        bytes += static_cast<char>(c);
    } else if (c < 0x800) {
        bytes += static_cast<char>(0xc0 | (c >> 6));
        bytes += static_cast<char>(0x80 | (c & 0x3f));
    } else if (c < 0x10000) {
        bytes += static_cast<char>(0xe0 | (c >> 12));
        bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
        bytes += static_cast<char>(0x80 | (c & 0x3f));
    } else {
        bytes += static_cast<char>(0xf0 | (c >> 18));
        bytes += static_cast<char>(0x80 | ((c >> 12) & 0x3f));
        bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
        bytes += static_cast<char>(0x80 | (c & 0x3f));
    }
}

// The name as bytes that compare as Qt compares names: UTF-8, with a lone
// surrogate (which Qt keeps as it is) written as its own three bytes.
std::string comparable(const QString& name)
{
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(name.size()) * 3);
    const auto* units = name.utf16();
    const int size = name.size();
    for (int i = 0; i < size; ++i) {
        uint c = units[i];
        if (QChar::isHighSurrogate(c) && i + 1 < size && QChar::isLowSurrogate(units[i + 1]))
            c = QChar::surrogateToUcs4(static_cast<char16_t>(c), static_cast<char16_t>(units[++i]));
        appendUtf8(bytes, c);
    }
    return bytes;
}

// The four hex digits at the start of text as a code unit; nothing when they
// are not four hex digits, or name U+0000.
std::optional<uint> codeUnit(std::string_view text)
{
    if (text.size() < 4)
        return std::nullopt;
    uint unit = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const char c = text[i];
        const int digit = c >= '0' && c <= '9' ? c - '0'
            : c >= 'a' && c <= 'f'             ? c - 'a' + 10
            : c >= 'A' && c <= 'F'             ? c - 'A' + 10
                                               : -1;
        if (digit < 0)
            return std::nullopt;
        unit = unit * 16 + static_cast<uint>(digit);
    }
    return unit == 0 ? std::nullopt : std::optional<uint>(unit);
}

// The quoted name decoded as comparable() writes it, for a name of printable
// ASCII and plain escapes, which every reader decodes alike; nothing for any
// other name, which Qt then reads. Reading these here keeps a text of many
// escaped names from being read by Qt twice.
std::optional<std::string> plainEscapedName(std::string_view quoted)
{
    static constexpr std::string_view plain = "\"\\/bfnrt";
    static constexpr std::string_view meant = "\"\\/\b\f\n\r\t";
    std::string bytes;
    bytes.reserve(quoted.size());
    for (std::size_t at = 0; at < quoted.size();) {
        const auto c = static_cast<unsigned char>(quoted[at]);
        if (c < 0x20 || c >= 0x7f)
            return std::nullopt;
        if (c != '\\') {
            bytes += static_cast<char>(c);
            ++at;
            continue;
        }
        if (at + 1 >= quoted.size())
            return std::nullopt;
        const char escape = quoted[at + 1];
        at += 2;
        if (const std::size_t which = plain.find(escape); which != std::string_view::npos) {
            bytes += meant[which];
            continue;
        }
        const std::optional<uint> unit = escape == 'u' ? codeUnit(quoted.substr(at)) : std::nullopt;
        if (!unit)
            return std::nullopt;
        at += 4;
        uint character = *unit;
        // A high surrogate and the low one after it are one character; a
        // lone one stays itself, as Qt keeps it.
        if (QChar::isHighSurrogate(character) && at + 6 <= quoted.size() && quoted[at] == '\\'
            && quoted[at + 1] == 'u') {
            const std::optional<uint> low = codeUnit(quoted.substr(at + 2));
            if (low && QChar::isLowSurrogate(*low)) {
                character = QChar::surrogateToUcs4(static_cast<char16_t>(character), static_cast<char16_t>(*low));
                at += 6;
            }
        }
        appendUtf8(bytes, character);
    }
    return bytes;
}

// The name a replaced member is given.
std::string renamed(int prefix, int number)
{
    return '#' + std::to_string(prefix) + '#' + std::to_string(number);
}

bool isAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool delimits(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ',' || c == ':' || c == '{' || c == '}' || c == '['
        || c == ']' || c == '"';
}

} // namespace

JsonRepeatedMembers::JsonRepeatedMembers(const QByteArray& text)
    : m_bytes(text)
    , m_text(text.constData(), static_cast<std::size_t>(text.size()))
{
    scan();
    std::sort(m_renames.begin(), m_renames.end(), [](const Rename& a, const Rename& b) { return a.begin < b.begin; });
}

QByteArray JsonRepeatedMembers::renamedText() const
{
    QByteArray text;
    int grown = 0;
    for (const Rename& rename : m_renames)
        grown += static_cast<int>(renamed(rename.prefix, rename.number).size()) - (rename.end - rename.begin);
    text.reserve(m_bytes.size() + std::max(grown, 0));
    int at = 0;
    for (const Rename& rename : m_renames) {
        text.append(m_bytes.constData() + at, rename.begin - at);
        const std::string name = renamed(rename.prefix, rename.number);
        text.append(name.data(), static_cast<int>(name.size()));
        at = rename.end;
    }
    text.append(m_bytes.constData() + at, m_bytes.size() - at);
    return text;
}

int JsonRepeatedMembers::originalOffset(int renamedOffset) const
{
    int grown = 0;
    for (const Rename& rename : m_renames) {
        const int begin = rename.begin + grown;
        if (renamedOffset <= begin)
            break;
        const int size = static_cast<int>(renamed(rename.prefix, rename.number).size());
        const int end = begin + size;
        if (renamedOffset < end)
            return rename.begin + std::min(renamedOffset - begin, rename.end - rename.begin);
        grown += size - (rename.end - rename.begin);
    }
    return renamedOffset - grown;
}

QJsonDocument JsonRepeatedMembers::withoutRenamed(QJsonDocument document) const
{
    if (m_root < 0)
        return document;
    if (document.isObject()) {
        QJsonObject object = document.object();
        document = QJsonDocument();
        clean(object, m_nodes[static_cast<std::size_t>(m_root)]);
        return QJsonDocument(object);
    }
    if (document.isArray()) {
        QJsonArray array = document.array();
        document = QJsonDocument();
        clean(array, m_nodes[static_cast<std::size_t>(m_root)]);
        return QJsonDocument(array);
    }
    return document;
}

void JsonRepeatedMembers::scan()
{
    const int size = static_cast<int>(m_text.size());
    int at = 0;
    while (at < size) {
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
            if (m_stack.size() >= nestingLimit)
                return;
            m_stack.push_back(Frame { c == '{', m_members.size(), m_pending.size(), c == '{', -1, 0 });
            ++at;
            break;
        case '}':
        case ']': {
            ++at;
            if (m_stack.empty())
                break;
            const Frame frame = m_stack.back();
            m_stack.pop_back();
            const int node = frame.object ? closeObject(frame) : closeArray(frame);
            if (!m_stack.empty()) {
                value(node);
            } else if (!m_documentRead) {
                m_root = node;
                m_documentRead = true;
            }
            break;
        }
        case '"':
            at = string(at);
            break;
        default:
            while (at < size && !delimits(m_text[static_cast<std::size_t>(at)]))
                ++at;
            value(-1);
            break;
        }
    }
}

int JsonRepeatedMembers::string(int begin)
{
    // memchr, not a loop over every byte: most of a text can be strings.
    // Each byte is searched once for a quote and once for a backslash.
    const char* const text = m_text.data();
    const int size = static_cast<int>(m_text.size());
    int at = begin + 1;
    int quoteAt = -1;
    bool escaped = false;
    while (at < size) {
        if (quoteAt < at) {
            const auto* quote
                = static_cast<const char*>(std::memchr(text + at, '"', static_cast<std::size_t>(size - at)));
            quoteAt = quote != nullptr ? static_cast<int>(quote - text) : size;
        }
        const auto* backslash
            = static_cast<const char*>(std::memchr(text + at, '\\', static_cast<std::size_t>(quoteAt - at)));
        if (backslash == nullptr) {
            at = quoteAt;
            break;
        }
        escaped = true;
        at = static_cast<int>(backslash - text) + 2;
    }
    const int end = std::min(at, size);
    if (!m_stack.empty() && m_stack.back().object && m_stack.back().expectName) {
        m_stack.back().expectName = false;
        name(begin + 1, end, escaped);
    } else {
        value(-1);
    }
    return std::min(at + 1, size);
}

void JsonRepeatedMembers::name(int begin, int end, bool escaped)
{
    Member member { m_text.substr(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin)), begin, end,
        escaped };
    if (!escaped && isAscii(member.name))
        member.readable = Readable::Yes;
    m_stack.back().memberSlot = static_cast<int>(m_members.size());
    m_members.push_back(member);
}

void JsonRepeatedMembers::value(int node)
{
    if (m_stack.empty())
        return;
    Frame& frame = m_stack.back();
    if (frame.object) {
        if (frame.memberSlot >= 0 && node >= 0)
            m_pending.push_back(Pending { frame.memberSlot, node });
        frame.memberSlot = -1;
        return;
    }
    if (node >= 0)
        m_pending.push_back(Pending { frame.count, node });
    ++frame.count;
}

int JsonRepeatedMembers::closeObject(const Frame& frame)
{
    int replaced = 0;
    if (m_members.size() - frame.members >= 2) {
        decodeEscapedNames(frame.members);
        replaced = markReplaced(frame.members);
    }
    Node node;
    if (replaced > 0) {
        node.prefix = freePrefix(frame.members);
        node.renamed = replaced;
        int number = 0;
        for (std::size_t slot = frame.members; slot < m_members.size(); ++slot)
            if (m_members[slot].replaced)
                m_renames.push_back(Rename { m_members[slot].begin, m_members[slot].end, node.prefix, number++ });
    }
    node.stepsFrom = m_steps.size();
    for (std::size_t i = frame.pending; i < m_pending.size(); ++i) {
        const Member& member = m_members[static_cast<std::size_t>(m_pending[i].slot)];
        if (!member.replaced)
            m_steps.push_back(Step { stepName(member), 0, m_pending[i].node });
    }
    node.stepsTo = m_steps.size();
    m_members.resize(frame.members);
    m_pending.resize(frame.pending);
    if (node.renamed == 0 && node.stepsFrom == node.stepsTo)
        return -1;
    m_nodes.push_back(std::move(node));
    return static_cast<int>(m_nodes.size()) - 1;
}

int JsonRepeatedMembers::closeArray(const Frame& frame)
{
    Node node;
    node.stepsFrom = m_steps.size();
    for (std::size_t i = frame.pending; i < m_pending.size(); ++i)
        m_steps.push_back(Step { QString(), m_pending[i].slot, m_pending[i].node });
    node.stepsTo = m_steps.size();
    m_pending.resize(frame.pending);
    if (node.stepsFrom == node.stepsTo)
        return -1;
    m_nodes.push_back(std::move(node));
    return static_cast<int>(m_nodes.size()) - 1;
}

// The names with escapes from slot from on, read by Qt a list at a time:
// a list of a few KiB costs Qt little beyond its bytes, a list of MiBs far
// more.
void JsonRepeatedMembers::decodeEscapedNames(std::size_t from)
{
    constexpr int listBytes = 64 * 1024;
    QByteArray list;
    std::vector<std::size_t> listed;
    for (std::size_t slot = from; slot <= m_members.size(); ++slot) {
        if (!listed.empty() && (slot == m_members.size() || list.size() >= listBytes)) {
            list += ']';
            decodeListedNames(list, listed);
            list.clear();
            listed.clear();
        }
        if (slot == m_members.size() || !m_members[slot].escaped)
            continue;
        if (std::optional<std::string> plain = plainEscapedName(m_members[slot].name)) {
            m_decoded.push_back(std::move(*plain));
            m_members[slot].name = m_decoded.back();
            m_members[slot].readable = Readable::Yes;
            continue;
        }
        list += listed.empty() ? "[\"" : ",\"";
        list.append(m_members[slot].name.data(), static_cast<int>(m_members[slot].name.size()));
        list += '"';
        listed.push_back(slot);
    }
}

void JsonRepeatedMembers::decodeListedNames(const QByteArray& list, const std::vector<std::size_t>& listed)
{
    QJsonParseError error {};
    const QJsonArray read = QJsonDocument::fromJson(list, &error).array();
    const bool allRead = error.error == QJsonParseError::NoError && read.size() == static_cast<int>(listed.size());
    for (std::size_t i = 0; i < listed.size(); ++i) {
        Member& member = m_members[listed[i]];
        // One name Qt cannot read fails the list: each is read on its own.
        const std::optional<QString> name
            = allRead ? std::optional<QString>(read.at(static_cast<int>(i)).toString()) : nameAsQtReadsIt(member.name);
        if (!name) {
            member.readable = Readable::No;
            continue;
        }
        m_decoded.push_back(comparable(*name));
        member.name = m_decoded.back();
        member.readable = Readable::Yes;
    }
}

// Marks the members from slot from on that a later one of the same name
// replaces; how many. Names hashed alike past a bound (crafted ones) are
// sorted instead, so that no text costs more than a sort.
int JsonRepeatedMembers::markReplaced(std::size_t from)
{
    const std::size_t count = m_members.size() - from;
    std::size_t capacity = 4;
    while (capacity < 2 * count)
        capacity *= 2;
    const std::size_t mask = capacity - 1;
    m_table.assign(capacity, -1);
    std::size_t probes = 0;
    int replaced = 0;
    for (std::size_t slot = from; slot < m_members.size(); ++slot) {
        Member& member = m_members[slot];
        if (member.readable == Readable::No)
            continue;
        std::size_t at = std::hash<std::string_view> {}(member.name) & mask;
        while (m_table[at] >= 0 && m_members[static_cast<std::size_t>(m_table[at])].name != member.name) {
            at = (at + 1) & mask;
            if (++probes > 8 * count)
                return markReplacedBySorting(from);
        }
        if (m_table[at] >= 0 && replaces(member, m_members[static_cast<std::size_t>(m_table[at])]))
            ++replaced;
        m_table[at] = static_cast<int>(slot);
    }
    return replaced;
}

int JsonRepeatedMembers::markReplacedBySorting(std::size_t from)
{
    m_table.clear();
    for (std::size_t slot = from; slot < m_members.size(); ++slot) {
        m_members[slot].replaced = false;
        if (m_members[slot].readable != Readable::No)
            m_table.push_back(static_cast<int>(slot));
    }
    std::sort(m_table.begin(), m_table.end(), [this](int a, int b) {
        const std::string_view nameA = m_members[static_cast<std::size_t>(a)].name;
        const std::string_view nameB = m_members[static_cast<std::size_t>(b)].name;
        return nameA < nameB || (nameA == nameB && a < b);
    });
    int replaced = 0;
    for (std::size_t i = 1; i < m_table.size(); ++i) {
        Member& earlier = m_members[static_cast<std::size_t>(m_table[i - 1])];
        Member& member = m_members[static_cast<std::size_t>(m_table[i])];
        if (earlier.name == member.name && replaces(member, earlier))
            ++replaced;
    }
    return replaced;
}

// Marks earlier, of the same name as member, replaced unless Qt cannot read
// it; whether it did.
bool JsonRepeatedMembers::replaces(Member& member, Member& earlier)
{
    if (earlier.readable == Readable::Unknown)
        earlier.readable = nameAsQtReadsIt(earlier.name) ? Readable::Yes : Readable::No;
    // The same bytes as they stand read alike.
    if (!earlier.escaped && !member.escaped)
        member.readable = earlier.readable;
    // A name Qt cannot read keeps its place: Qt refuses the text there.
    if (earlier.readable != Readable::Yes)
        return false;
    earlier.replaced = true;
    return true;
}

// An N such that no name from slot from on starts with "#N#". A name starts
// with one such prefix at most, so one is free among the first count + 1.
int JsonRepeatedMembers::freePrefix(std::size_t from)
{
    const std::size_t count = m_members.size() - from;
    m_taken.clear();
    for (std::size_t slot = from; slot < m_members.size(); ++slot) {
        const std::string_view name = m_members[slot].name;
        if (name.size() < 3 || name[0] != '#')
            continue;
        std::size_t n = 0;
        std::size_t at = 1;
        while (at < name.size() && at <= 10 && name[at] >= '0' && name[at] <= '9')
            n = n * 10 + static_cast<std::size_t>(name[at++] - '0');
        const bool canonical = at > 1 && (at == 2 || name[1] != '0');
        if (canonical && at < name.size() && name[at] == '#' && n <= count)
            m_taken.push_back(n);
    }
    std::sort(m_taken.begin(), m_taken.end());
    std::size_t free = 0;
    for (const std::size_t n : m_taken)
        if (n == free)
            ++free;
    return static_cast<int>(free);
}

QString JsonRepeatedMembers::stepName(const Member& member) const
{
    if (!member.escaped)
        return QString::fromUtf8(member.name.data(), static_cast<int>(member.name.size()));
    return nameAsQtReadsIt(
        m_text.substr(static_cast<std::size_t>(member.begin), static_cast<std::size_t>(member.end - member.begin)))
        .value_or(QString());
}

// Walks the object rather than looking names up: with names Qt orders
// inconsistently (a lone surrogate beside a pair), Qt's own lookup misses
// members of an object its reader sorted.
void JsonRepeatedMembers::clean(QJsonObject& object, const Node& node) const
{
    QHash<QString, int> steps;
    for (std::size_t i = node.stepsFrom; i < node.stepsTo; ++i)
        steps.insert(m_steps[i].name, m_steps[i].node);
    const QString prefix = QStringLiteral("#%1#").arg(node.prefix);
    const bool rebuilt = node.renamed > removedOneByOne;
    QJsonObject kept;
    for (auto member = object.begin(); member != object.end();) {
        const QString name = member.key();
        if (node.renamed > 0 && name.startsWith(prefix)) {
            member = rebuilt ? member + 1 : object.erase(member);
            continue;
        }
        if (const auto step = steps.constFind(name); step != steps.constEnd()) {
            QJsonValue value = member.value();
            // The object lets go of the value, so that cleaning it copies nothing.
            member.value() = QJsonValue();
            member.value() = cleaned(std::move(value), step.value());
        }
        if (rebuilt)
            kept.insert(name, member.value());
        ++member;
    }
    if (rebuilt)
        object = kept;
}

void JsonRepeatedMembers::clean(QJsonArray& array, const Node& node) const
{
    for (std::size_t i = node.stepsFrom; i < node.stepsTo; ++i) {
        const Step& step = m_steps[i];
        if (step.index >= array.size())
            continue;
        QJsonValue value = array.at(step.index);
        array.replace(step.index, QJsonValue());
        array.replace(step.index, cleaned(std::move(value), step.node));
    }
}

QJsonValue JsonRepeatedMembers::cleaned(QJsonValue value, int node) const
{
    const Node& steps = m_nodes[static_cast<std::size_t>(node)];
    if (value.isObject()) {
        QJsonObject object = value.toObject();
        value = QJsonValue();
        clean(object, steps);
        return object;
    }
    if (value.isArray()) {
        QJsonArray array = value.toArray();
        value = QJsonValue();
        clean(array, steps);
        return array;
    }
    return value;
}

} // namespace Vorp
