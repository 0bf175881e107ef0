#pragma once

#include <exception>
#include <string>

namespace TQ2 {

// The root of every framework failure; its message is part of the interface.
class TQ2Exception : public std::exception
{
public:
    TQ2Exception() = default;
    explicit TQ2Exception(const std::string& message)
        : message(message)
    { }
    TQ2Exception(const TQ2Exception&) = default;
    TQ2Exception& operator=(const TQ2Exception&) = default;
    ~TQ2Exception() override = default;

    const char* what() const noexcept override { return message.c_str(); }

    // Adds context (such as a description file's line) on a line of its own.
    void appendMessage(const std::string& text)
    {
        message += '\n';
        message += text;
    }

protected:
    std::string message;
};

} // namespace TQ2
