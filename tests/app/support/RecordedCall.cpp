/*
 * Turns recorded calls into readable text and keeps the list of them behind one mutex, so doubles
 * may add from several threads while a test reads or empties it.
 */
#include "RecordedCall.h"

#include <utility>

namespace QuillonAppTest {

std::ostream& operator<<(std::ostream& out, const RecordedCall& call)
{
    out << call.method << '(';
    const char* separator = "";
    if (call.connection.IsValid()) {
        out << '#' << call.connection.Value();
        separator = ", ";
    }
    // Without a valid connection the separator is still empty here, so one argument "250" prints
    // as ("250") with no leading comma.
    for (const RecordedCall::Argument& argument : call.arguments) {
        out << separator;
        if (argument)
            out << '"' << *argument << '"';
        else
            out << "null";
        separator = ", ";
    }
    return out << ')';
}

RecordedCall::Argument recordedText(const std::string* text)
{
    return text != nullptr ? RecordedCall::Argument(*text) : std::nullopt;
}

RecordedCall::Argument recordedText(bool value)
{
    return std::string(value ? "true" : "false");
}

void CallRecord::add(RecordedCall call)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.push_back(std::move(call));
}

std::vector<RecordedCall> CallRecord::calls() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_calls;
}

std::vector<RecordedCall> CallRecord::take()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The exchange happens under the lock, so a call added meanwhile lands in the next batch.
    return std::exchange(m_calls, {});
}

} // namespace QuillonAppTest
