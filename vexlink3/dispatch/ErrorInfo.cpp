/*
 * Copies whichever of the three causes it is given and turns them into text. A null argument
 * leaves its part unset, and an unset part adds nothing to the text, so a default record yields an
 * empty string.
 */
#include "dispatch/ErrorInfo.h"

#include "wire/Message.h"

namespace Vexlink3 {

ErrorInfo::ErrorInfo(const boost::system::error_code* error, const Message* message, std::exception_ptr exception)
    : m_exception(std::move(exception))
{
    if (error != nullptr)
        m_error = *error;
    if (message != nullptr)
        m_messageName = message->GetName();
}

ErrorInfo ErrorInfo::FromError(const boost::system::error_code& error)
{
    return ErrorInfo(&error, nullptr, nullptr);
}

ErrorInfo ErrorInfo::FromException(std::exception_ptr exception)
{
    return ErrorInfo(nullptr, nullptr, std::move(exception));
}

std::string ErrorInfo::ToString() const
{
    std::string text;
    if (m_error)
        text += m_error->message() + '\n';
    if (!m_messageName.empty())
        text += m_messageName + '\n';
    // An exception_ptr cannot be read directly; rethrowing it here is how the text is reached. An
    // exception not derived from std::exception gets the fixed wording.
    if (m_exception) {
        try {
            std::rethrow_exception(m_exception);
        } catch (const std::exception& e) {
            text += e.what();
        } catch (...) {
            text += "Unknown exception.";
        }
        text += '\n';
    }
    return text;
}

} // namespace Vexlink3
