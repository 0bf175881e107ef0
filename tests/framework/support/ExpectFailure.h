#pragma once

#include "values/TQ2Exception.h"

#include <gtest/gtest.h>

#include <exception>
#include <string>
#include <typeinfo>

namespace FrameworkTest {

// Runs the call and checks that it throws E with exactly that message.
template <typename E = TQ2::TQ2Exception, typename Call> void expectFailure(Call&& call, const std::string& message)
{
    try {
        call();
        ADD_FAILURE() << "no exception; expected \"" << message << '"';
    } catch (const E& e) {
        EXPECT_EQ(std::string(e.what()), message);
    }
}

// The message of what the call throws, or "no exception".
template <typename Call> std::string messageOf(Call&& call)
{
    try {
        call();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "no exception";
}

// The same, and whether it was a plain TQ2Exception rather than one of its kinds.
template <typename Call> std::string messageOf(Call&& call, bool& plain)
{
    plain = false;
    try {
        call();
    } catch (const TQ2::TQ2Exception& e) {
        plain = typeid(e) == typeid(TQ2::TQ2Exception);
        return e.what();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "no exception";
}

} // namespace FrameworkTest
