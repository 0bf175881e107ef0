#pragma once

#include "transport/ConnectionHandle.h"

#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace QuillonAppTest {

// One call on a recording double: the operation's name, the connection it
// names (null for operations without one) and its other arguments as texts,
// in order. A null pointer argument is recorded as no text; a list adds the
// texts of its elements (a byte block is one text).
struct RecordedCall
{
    using Argument = std::optional<std::string>;

    std::string method;
    Vexlink3::ConnectionHandle connection;
    std::vector<Argument> arguments;

    friend bool operator==(const RecordedCall& a, const RecordedCall& b)
    {
        return a.method == b.method && a.connection == b.connection && a.arguments == b.arguments;
    }
    friend bool operator!=(const RecordedCall& a, const RecordedCall& b) { return !(a == b); }
};

// "SendSet(#3, "/Node/Gain", "3", null)", so failed comparisons read well.
std::ostream& operator<<(std::ostream& out, const RecordedCall& call);

// The argument texts of the recording doubles.
RecordedCall::Argument recordedText(const std::string* text);
RecordedCall::Argument recordedText(bool value);

// The calls a double has seen, in order; its operations may run on any
// thread.
class CallRecord
{
public:
    void add(RecordedCall call);
    std::vector<RecordedCall> calls() const;
    // The calls so far, forgotten by the record.
    std::vector<RecordedCall> take();

private:
    mutable std::mutex m_mutex; // guards m_calls
    std::vector<RecordedCall> m_calls;
};

} // namespace QuillonAppTest
