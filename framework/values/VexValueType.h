#pragma once

#include <cstdint>

namespace TQ2 {

// The one-byte code that streams carry in front of a typed value; 13..124 and
// 128..255 name no type.
enum class VexValueType : std::uint8_t
{
    Byte = 0,
    UByte = 1,
    Word = 2,
    UWord = 3,
    Long = 4,
    ULong = 5,
    Float32 = 6,
    Float64 = 7,
    Block = 8,
    String = 9,
    Long64 = 10,
    ULong64 = 11,
    BigBlock = 12,
    Units = 125,
    Percent = 126,
    Error = 127
};

// True for the sixteen codes that name a value type.
constexpr bool isValueTypeCode(int code)
{
    return (code >= 0 && code <= 12) || (code >= 125 && code <= 127);
}

class VexTypeFactoryBase;

// The process-wide factory of the type with that code; UnknownTypeException
// for any other code. Defined with the type factories of the object model.
VexTypeFactoryBase& getTypeFactory(VexValueType code);

} // namespace TQ2
