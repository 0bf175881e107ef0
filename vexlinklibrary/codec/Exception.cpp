/*
 * Traces each exception's text as it is constructed and gives the decoders one shared way to
 * report a short buffer.
 */
#include "codec/Exception.h"

#include "codec/DataTypes.h"
#include "codec/Debug.h"

namespace vexlinklibrary {

template <typename Kind>
ExceptionImpl<Kind>::ExceptionImpl(std::string text)
    : text_(std::move(text))
{
    debugTrace(STRING(text_));
}

template class ExceptionImpl<NetworkException>;

const char* const bufferTooShortText = "Buffer too short for value";

void throwBufferTooShort()
{
    throw NetworkExceptionImpl(bufferTooShortText);
}

} // namespace vexlinklibrary
