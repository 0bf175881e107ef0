#pragma once

#include <ostream>
#include <sstream>
#include <string>

namespace TQ2 {

// The process-wide sink of object diagnostics. The default prints each piece
// on standard output behind its category's prefix.
class ObjectOutputHandler
{
public:
    virtual void output(int category, unsigned int id, const std::string& text);

protected:
    ~ObjectOutputHandler() = default;
};

// Replaces the current handler (nullptr restores the default); the handler
// must outlive every ObjectOutput that may still flush.
void setObjectOutputHandler(ObjectOutputHandler* handler);
ObjectOutputHandler& currentObjectOutputHandler();

// Hands everything written since the last flush to the current handler.
class ObjectOutputBuffer : public std::stringbuf
{
public:
    ObjectOutputBuffer(int category, unsigned int id)
        : std::stringbuf(std::ios::in | std::ios::out)
        , m_category(category)
        , m_id(id)
    { }
    ~ObjectOutputBuffer() override = default;

protected:
    int sync() override;

private:
    int m_category;
    unsigned int m_id;
};

// A stream of diagnostics of one object; unflushed text is dropped.
class ObjectOutput : public std::ostream
{
public:
    ObjectOutput(int category, unsigned int id);
    ~ObjectOutput() override = default;

private:
    ObjectOutputBuffer m_buffer;
};

void objectOutput(int category, unsigned int id, const std::string& text);

} // namespace TQ2
