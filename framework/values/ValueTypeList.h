#pragma once

// Applies X to each of the sixteen value types, for explicit instantiation of
// the typed families.
#define TQ2_FOR_EACH_VALUE_TYPE(X)                                                                                     \
    X(signed char)                                                                                                     \
    X(unsigned char)                                                                                                   \
    X(short)                                                                                                           \
    X(unsigned short)                                                                                                  \
    X(int)                                                                                                             \
    X(unsigned int)                                                                                                    \
    X(float)                                                                                                           \
    X(double)                                                                                                          \
    X(VexBlock)                                                                                                        \
    X(VexString)                                                                                                       \
    X(long long)                                                                                                       \
    X(unsigned long long)                                                                                              \
    X(VexBigBlock)                                                                                                     \
    X(VexUnits)                                                                                                        \
    X(VexPercent)                                                                                                      \
    X(VexError)
