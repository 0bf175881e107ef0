#pragma once

#include "values/VexBlock.h"
#include "values/VexPercent.h"
#include "values/VexString.h"
#include "values/VexUnits.h"

#include <string>

namespace ticpp {

// Typed reads of attribute and element texts. Numbers are read by formatted
// input in the classic locale: leading blanks are skipped, the longest valid
// beginning is taken and the rest ignored; no valid beginning, or a number
// outside the type's range, throws Exception "Could not convert \"text\" to
// target type". The 8-bit types read 16 bits and keep the low 8; blocks take
// the first line in block notation and never fail; texts are taken whole.
void convert(const std::string& text, signed char& out);
void convert(const std::string& text, unsigned char& out);
void convert(const std::string& text, short& out);
void convert(const std::string& text, unsigned short& out);
void convert(const std::string& text, int& out);
void convert(const std::string& text, unsigned int& out);
void convert(const std::string& text, long long& out);
void convert(const std::string& text, unsigned long long& out);
void convert(const std::string& text, float& out);
void convert(const std::string& text, double& out);
void convert(const std::string& text, TQ2::VexUnits& out);
void convert(const std::string& text, TQ2::VexPercent& out);
void convert(const std::string& text, TQ2::VexBlock& out);
void convert(const std::string& text, TQ2::VexString& out);
void convert(const std::string& text, std::string& out);

} // namespace ticpp
