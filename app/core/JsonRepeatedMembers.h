#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QString>

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace Vorp {

// The members of a JSON text that a later member of the same name replaces,
// found in one pass that does not judge the text. Qt 5.15 leaks the object
// or array such a member holds, and of 17 or more members of one name it
// keeps the wrong one. So every replaced member is given a name no other
// member of its object has: Qt then reads the renamed text as it reads any
// other, judging each member where it stands, and the renamed members are
// taken out of what it read.
class JsonRepeatedMembers
{
public:
    // text must outlive this.
    explicit JsonRepeatedMembers(const QByteArray& text);

    bool any() const { return !m_renames.empty(); }
    QByteArray renamedText() const;
    // The offset in the original text of an offset in renamedText().
    int originalOffset(int renamedOffset) const;
    // document, read from renamedText(), without the renamed members.
    QJsonDocument withoutRenamed(QJsonDocument document) const;

private:
    enum class Readable
    {
        Unknown,
        Yes,
        No
    };
    struct Member
    {
        // As it stands, or, once its object is read and when it holds
        // escapes, decoded as Qt compares names: UTF-8, a lone surrogate as
        // its own three bytes.
        std::string_view name;
        int begin = 0; // the name's text between its quotes
        int end = 0;
        bool escaped = false; // holds a backslash
        Readable readable = Readable::Unknown; // by Qt
        bool replaced = false;
    };
    // An object or array that renamed members, or those of its values, are
    // taken out of; reached from its parent by name or by index.
    struct Step
    {
        QString name;
        int index = 0;
        int node = 0;
    };
    struct Node
    {
        int prefix = 0; // the renamed members are named "#prefix#number"
        int renamed = 0; // numbered from 0
        std::size_t stepsFrom = 0;
        std::size_t stepsTo = 0;
    };
    struct Pending
    {
        int slot = 0; // member slot (objects) or index (arrays)
        int node = 0;
    };
    struct Frame
    {
        bool object = false;
        std::size_t members = 0; // first slot of m_members
        std::size_t pending = 0; // first entry of m_pending
        bool expectName = false;
        int memberSlot = -1; // the member whose value comes next
        int count = 0; // values so far (arrays)
    };
    struct Rename
    {
        int begin = 0;
        int end = 0;
        int prefix = 0;
        int number = 0;
    };

    void scan();
    int string(int begin);
    void name(int begin, int end, bool escaped);
    void value(int node);
    int closeObject(const Frame& frame);
    int closeArray(const Frame& frame);
    void decodeEscapedNames(std::size_t from);
    void decodeListedNames(const QByteArray& list, const std::vector<std::size_t>& listed);
    int markReplaced(std::size_t from);
    int markReplacedBySorting(std::size_t from);
    static bool replaces(Member& member, Member& earlier);
    int freePrefix(std::size_t from);
    QString stepName(const Member& member) const;
    void clean(QJsonObject& object, const Node& node) const;
    void clean(QJsonArray& array, const Node& node) const;
    QJsonValue cleaned(QJsonValue value, int node) const;

    const QByteArray& m_bytes;
    std::string_view m_text;
    std::vector<Frame> m_stack;
    std::vector<Member> m_members;
    std::vector<Pending> m_pending;
    std::vector<int> m_table; // scratch: one object's names, hashed or sorted
    std::vector<std::size_t> m_taken; // scratch: prefixes its names take
    std::deque<std::string> m_decoded; // names with escapes, as compared
    std::vector<Node> m_nodes;
    std::vector<Step> m_steps;
    std::vector<Rename> m_renames;
    int m_root = -1;
    bool m_documentRead = false; // the first container at the top closed
};

} // namespace Vorp
