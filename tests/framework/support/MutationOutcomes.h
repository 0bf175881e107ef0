#pragma once

#include "values/TQ2Exception.h"

#include <gtest/gtest.h>

namespace FrameworkTest {

// What damaged records came to: read, or refused with a framework error that
// says why. Anything else escaping fails the test on its own.
struct MutationOutcomes
{
    template <typename Read> void run(Read&& read, int round)
    {
        try {
            read();
            ++accepted;
        } catch (const TQ2::TQ2Exception& e) {
            EXPECT_STRNE(e.what(), "") << "round " << round;
            ++refused;
        }
    }
    // The seeded damage reached both outcomes.
    void expectBoth() const
    {
        EXPECT_GT(accepted, 0);
        EXPECT_GT(refused, 0);
    }

    int accepted = 0;
    int refused = 0;
};

} // namespace FrameworkTest
