/*
 * Converts XML texts to typed values, with the overload picked by the type of out. Most overloads
 * go through one of two templates, which differ in whether the stream's own >> or TQ2::readValue
 * does the reading.
 */
#include "readers/ticpp/Conversion.h"

#include "readers/ticpp/Exception.h"
#include "values/ValuePrinting.h"
#include "values/VexStringStreams.h"

namespace ticpp {

namespace {

[[noreturn]] void conversionFailed(const std::string& text)
{
    throw Exception("Could not convert \"" + text + "\" to target type");
}

template <typename T> void extract(const std::string& text, T& out)
{
    TQ2::VexStringIStream in(text);
    // Read into a local because a failed extraction may still store 0 or a limit; out changes only
    // on success.
    T value {};
    // Tests the stream state, not whether the text is used up: "12abc" read as an int gives 12.
    if (!(in >> value))
        conversionFailed(text);
    out = value;
}

template <typename T> void extractWith(const std::string& text, T& out)
{
    TQ2::VexStringIStream in(text);
    T value {};
    if (!TQ2::readValue(in, value))
        conversionFailed(text);
    out = value;
}

} // namespace

void convert(const std::string& text, signed char& out)
{
    // The stream's >> would take a single character for an 8-bit type, turning "7" into 55.
    extractWith(text, out);
}
void convert(const std::string& text, unsigned char& out)
{
    // Only the low 8 bits are kept, so "300" gives 44.
    extractWith(text, out);
}
void convert(const std::string& text, short& out)
{
    extract(text, out);
}
void convert(const std::string& text, unsigned short& out)
{
    extract(text, out);
}
void convert(const std::string& text, int& out)
{
    extract(text, out);
}
void convert(const std::string& text, unsigned int& out)
{
    extract(text, out);
}
void convert(const std::string& text, long long& out)
{
    extract(text, out);
}
void convert(const std::string& text, unsigned long long& out)
{
    extract(text, out);
}
void convert(const std::string& text, float& out)
{
    extract(text, out);
}
void convert(const std::string& text, double& out)
{
    extract(text, out);
}
void convert(const std::string& text, TQ2::VexUnits& out)
{
    extractWith(text, out);
}
void convert(const std::string& text, TQ2::VexPercent& out)
{
    extractWith(text, out);
}

void convert(const std::string& text, TQ2::VexBlock& out)
{
    TQ2::VexStringIStream in(text);
    // Reads straight into out and ignores the result, so no exception comes from a failed read.
    TQ2::readValue(in, out);
}

void convert(const std::string& text, TQ2::VexString& out)
{
    // No stream extraction here, as that would stop at the first blank.
    TQ2::textToVexString(text, out);
}

void convert(const std::string& text, std::string& out)
{
    out = text;
}

} // namespace ticpp
