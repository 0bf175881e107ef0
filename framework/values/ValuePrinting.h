#pragma once

#include "values/VexBlock.h"
#include "values/VexError.h"
#include "values/VexPercent.h"
#include "values/VexString.h"
#include "values/VexUnits.h"

#include <istream>
#include <ostream>
#include <string>

namespace TQ2 {

// Text-stream forms of the byte-sized and wrapper types, for messages and for
// the description readers. Named functions rather than stream operators,
// which would clash with the standard character ones.
std::ostream& printUnsignedByte(std::ostream& out, unsigned char v);
std::ostream& printSignedByte(std::ostream& out, signed char v);
// "1,2,255"; nothing for an empty block.
std::ostream& printValue(std::ostream& out, const VexBlock& v);
// The stream's own formatting, always with a decimal point.
std::ostream& printValue(std::ostream& out, double v);
std::ostream& printValue(std::ostream& out, const VexPercent& v);
std::ostream& printValue(std::ostream& out, const VexUnits& v);
std::ostream& printValue(std::ostream& out, const VexError& v);

// A 16-bit number whose low 8 bits are kept ("200" gives -56 into a signed
// byte); a failed read leaves the stream failed and the value 0.
std::istream& readValue(std::istream& in, unsigned char& v);
std::istream& readValue(std::istream& in, signed char& v);

// The rest of the line in block notation (a BigBlock too); never fails: the
// stream is left good whatever the line held.
std::istream& readValue(std::istream& in, VexBlock& v);
// Formatted input of a double (Units, Percent) or of an unsigned 32-bit code.
std::istream& readValue(std::istream& in, VexUnits& v);
std::istream& readValue(std::istream& in, VexPercent& v);
std::istream& readValue(std::istream& in, VexError& v);

// A 16-bit number that must fit the byte: TQ2Exception "Could not convert
// \"300\" to target type" otherwise. A failed read leaves the stream failed
// and the value unchanged.
std::istream& readUnsignedByte(std::istream& in, unsigned char& v);
std::istream& readSignedByte(std::istream& in, signed char& v);

// The whole text, unchanged.
void textToVexString(const std::string& text, VexString& target);

} // namespace TQ2
