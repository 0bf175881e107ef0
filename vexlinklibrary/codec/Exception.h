#pragma once

#include <string>

namespace vexlinklibrary {

// The library's only exception family; deliberately not derived from
// std::exception, so callers catch NetworkException.
class Exception
{
public:
    virtual const std::string& message() const = 0;
    virtual ~Exception() = default;
};

class NetworkException : public Exception
{
};

template <typename Kind> class ExceptionImpl : public Kind
{
public:
    explicit ExceptionImpl(std::string text);
    const std::string& message() const override { return text_; }

private:
    std::string text_;
};

class NetworkExceptionImpl : public ExceptionImpl<NetworkException>
{
public:
    explicit NetworkExceptionImpl(const std::string& text)
        : ExceptionImpl<NetworkException>(text)
    { }
};

// The text of every decoding failure.
extern const char* const bufferTooShortText;

[[noreturn]] void throwBufferTooShort();

} // namespace vexlinklibrary
