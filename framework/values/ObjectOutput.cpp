/*
 * Routes diagnostic text to one process-wide handler, at first a default that prints to standard
 * output. Text streamed into an ObjectOutput gathers in its buffer until a flush runs sync(),
 * which hands it on and empties the buffer, while objectOutput() goes straight to the handler. The
 * handler pointer is never null, so it is used unchecked.
 */
#include "values/ObjectOutput.h"

#include <iostream>

namespace TQ2 {

namespace {

class DefaultObjectOutputHandler : public ObjectOutputHandler
{
};

DefaultObjectOutputHandler defaultHandler;
ObjectOutputHandler* currentHandler = &defaultHandler;

} // namespace

void ObjectOutputHandler::output(int category, unsigned int id, const std::string& text)
{
    static const char* const prefixes[] = { "Object", "SV    ", "CC    ", "DSP   ", "XML : ", "Lua : ", "App : " };
    if (category < 0 || category > 6)
        return;
    std::cout << prefixes[category];
    if (category <= 3)
        std::cout << id << " : ";
    std::cout << text << std::endl;
}

void setObjectOutputHandler(ObjectOutputHandler* handler)
{
    currentHandler = handler != nullptr ? handler : &defaultHandler;
}

ObjectOutputHandler& currentObjectOutputHandler()
{
    return *currentHandler;
}

int ObjectOutputBuffer::sync()
{
    currentHandler->output(m_category, m_id, str());
    str(std::string());
    return 0;
}

ObjectOutput::ObjectOutput(int category, unsigned int id)
    : std::ostream(nullptr)
    , m_buffer(category, id)
{
    // The buffer is a member and so is built after the stream base; attaching it here also clears
    // the error state a null buffer leaves.
    rdbuf(&m_buffer);
}

void objectOutput(int category, unsigned int id, const std::string& text)
{
    currentHandler->output(category, id, text);
}

} // namespace TQ2
