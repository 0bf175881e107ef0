#pragma once

#include "values/StringFormat.h"
#include "values/VexBlock.h"
#include "values/VexError.h"
#include "values/VexPercent.h"
#include "values/VexString.h"
#include "values/VexUnits.h"

#include <string>

namespace TQ2 {

// Text of every value type. None of these throws: unreadable text gives 0, a
// partial block or an unchanged value. Numbers never depend on the locale.
VexString toString(const signed char& v);
VexString toString(const unsigned char& v);
VexString toString(const short& v);
VexString toString(const unsigned short& v);
VexString toString(const int& v);
VexString toString(const unsigned int& v);
VexString toString(const long long& v);
VexString toString(const unsigned long long& v);
VexString toString(const float& v, const StringFormat& format = StringFormat(6, 1));
VexString toString(const double& v, const StringFormat& format = StringFormat(6, 1));
VexString toString(const VexBlock& v);
VexString toString(const VexString& v);
VexString toString(const VexUnits& v);
VexString toString(const VexPercent& v);
VexString toString(const VexError& v);

void fromString(signed char& v, const VexString& text);
void fromString(unsigned char& v, const VexString& text);
void fromString(short& v, const VexString& text);
void fromString(unsigned short& v, const VexString& text);
void fromString(int& v, const VexString& text);
void fromString(unsigned int& v, const VexString& text);
void fromString(long long& v, const VexString& text);
void fromString(unsigned long long& v, const VexString& text);
void fromString(float& v, const VexString& text);
void fromString(double& v, const VexString& text);
void fromString(VexBlock& v, const VexString& text);
void fromString(VexBigBlock& v, const VexString& text);
void fromString(VexString& v, const VexString& text);
void fromString(VexUnits& v, const VexString& text);
void fromString(VexPercent& v, const VexString& text);
void fromString(VexError& v, const VexString& text);

// Appends the number as "%.*f" (or "%.*e") would print it in the "C" locale,
// keeping at most 39 (float) or 79 (double) characters.
void appendFormatted(const float& v, std::string& out, const StringFormat& format);
void appendFormatted(const double& v, std::string& out, const StringFormat& format);
// The double's text (at most 79 characters) into out; returns its length.
std::size_t formatDouble(double v, const StringFormat& format, char (&out)[80]);

// Reads the longest number at the start of the text: blanks, sign, digits,
// point, fraction and an exponent marked by e, E, d or D. 0 without digits.
void scanNumber(double& v, const std::string& text);

// The decimal text (sign, digits, point, exponent) as the "C" conversion
// reads it, whatever the global locale: inf on overflow, 0 or a subnormal on
// underflow.
double decimalToDouble(const char* text, std::size_t length);

// "Byte" ... "Error"; "UNKNOWN" for a code that names no type.
VexString getTypeName(int typeCode);

double dbToLinear(double x);
double linearToDb(double x);

} // namespace TQ2
