#pragma once

#include "values/VexValue.h"

#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <string>

namespace ReaderTest {

// Same type code and same value.
inline void expectSameValue(const TQ2::VexValue& actual, const TQ2::VexValue& expected, const std::string& what)
{
    EXPECT_EQ(static_cast<int>(actual.getType()), static_cast<int>(expected.getType())) << what;
    EXPECT_TRUE(actual == expected) << what << ": " << actual.toString() << " != " << expected.toString();
}

// The message of what f throws, or "no exception".
inline std::string messageOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "no exception";
}

} // namespace ReaderTest
