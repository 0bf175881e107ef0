#pragma once

#include <boost/system/error_code.hpp>

#include <exception>
#include <optional>
#include <string>

namespace Vexlink3 {

class Message;

// What ended or failed a connection. It owns its contents: connection records
// that keep it outlive the socket and the message it came from.
class ErrorInfo
{
public:
    ErrorInfo() = default;
    ErrorInfo(const boost::system::error_code* error, const Message* message, std::exception_ptr exception);

    static ErrorInfo FromError(const boost::system::error_code& error);
    static ErrorInfo FromException(std::exception_ptr exception);

    const std::optional<boost::system::error_code>& GetError() const { return m_error; }
    // Wire name of the message being handled; empty when none.
    const std::string& GetMessageName() const { return m_messageName; }
    const std::exception_ptr& GetException() const { return m_exception; }

    bool IsSet() const { return m_error.has_value() || !m_messageName.empty() || m_exception != nullptr; }
    // One line each for the error, the message name and the exception.
    std::string ToString() const;

private:
    std::optional<boost::system::error_code> m_error;
    std::string m_messageName;
    std::exception_ptr m_exception;
};

} // namespace Vexlink3
