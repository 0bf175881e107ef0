#pragma once

#include <exception>

namespace Vexlink3 {

// An exception carrying a constant text it does not copy: the text must
// outlive the exception (string literals do).
class MyException : public std::exception
{
public:
    explicit MyException(const char* text) noexcept
        : m_text(text)
    { }

    const char* what() const noexcept override { return m_text != nullptr ? m_text : std::exception::what(); }

private:
    const char* m_text;
};

} // namespace Vexlink3
