/*
 * Pins the order that ConsoleSubscriptionKey gives its keys: VD, object, device, SV, attribute and
 * view are compared in turn, and the first difference settles it.
 */
#include "scripting/ConsoleSubscriptionKey.h"

#include <gtest/gtest.h>

using namespace TQ2;

TEST(ConsoleSubscriptionKey, TheFirstFieldThatDiffersDecides)
{
    const ConsoleSubscriptionKey base(LocalObjectAddress(1, 5), 3, 2, 0, 0);
    // Fields after the deciding one are equal to or smaller than the base's, so they cannot be
    // what makes a key greater. 0xFFFF sorts above 2 only if read as unsigned.
    const struct
    {
        ConsoleSubscriptionKey greater;
        const char* field;
    } cases[] = {
        { ConsoleSubscriptionKey(LocalObjectAddress(2, 0), 0, 0, 0, 0), "VD" },
        { ConsoleSubscriptionKey(LocalObjectAddress(1, 6), 0, 0, 0, 0), "object" },
        { ConsoleSubscriptionKey(LocalObjectAddress(1, 5), 4, 0, 0, 0), "device" },
        { ConsoleSubscriptionKey(LocalObjectAddress(1, 5), 3, 0xFFFF, 0, 0), "SV, unsigned" },
        { ConsoleSubscriptionKey(LocalObjectAddress(1, 5), 3, 2, 1, -5), "attribute" },
        { ConsoleSubscriptionKey(LocalObjectAddress(1, 5), 3, 2, 0, 12), "view" },
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(base < c.greater) << c.field;
        // Rules out keys that each sort before the other.
        EXPECT_FALSE(c.greater < base) << c.field;
    }
    // View codes compare as signed numbers.
    EXPECT_TRUE(ConsoleSubscriptionKey(LocalObjectAddress(1, 5), 3, 2, 0, -1) < base);
    EXPECT_EQ(base, ConsoleSubscriptionKey(LocalObjectAddress(1, 5), 3, 2, 0, 0));
}
