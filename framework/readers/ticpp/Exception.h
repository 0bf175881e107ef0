#pragma once

#include <exception>
#include <string>

namespace ticpp {

// Every failure of the XML layer: malformed text, a missing element,
// attribute or text, and a text that does not convert to the type asked for.
class Exception : public std::exception
{
public:
    explicit Exception(const std::string& message)
        : m_message(message)
    { }

    const char* what() const noexcept override { return m_message.c_str(); }

private:
    std::string m_message;
};

} // namespace ticpp
