#pragma once

#include "ExpectFailure.h"
#include "values/VexValue.h"

#include <gtest/gtest.h>

#include <string>

namespace ReaderTest {

// Same type code and same value.
inline void expectSameValue(const TQ2::VexValue& actual, const TQ2::VexValue& expected, const std::string& what)
{
    EXPECT_EQ(static_cast<int>(actual.getType()), static_cast<int>(expected.getType())) << what;
    EXPECT_TRUE(actual == expected) << what << ": " << actual.toString() << " != " << expected.toString();
}

// A definition's limits and default, whatever its value type.
struct Limits
{
    TQ2::VexValue min;
    TQ2::VexValue max;
    TQ2::VexValue defaultValue;
};

using FrameworkTest::messageOf;

} // namespace ReaderTest
