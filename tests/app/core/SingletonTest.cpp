/*
 * Asking for the instance throws before an object exists, gives that object's address while it
 * lives, and throws again once its scope ends.
 */
#include "core/Singleton.h"

#include <gtest/gtest.h>

namespace {

class Only : public Vorp::Singleton<Only>
{
public:
    Only()
        : Singleton<Only>(this)
    { }
};

} // namespace

TEST(SingletonTest, InstanceIsTheObjectMadeAndThrowsWhenThereIsNone)
{
    EXPECT_THROW(Only::instance(), Only::NoSingletonInstance);
    {
        Only only;
        EXPECT_EQ(Only::instance(), &only);
    }
    EXPECT_THROW(Only::instance(), Only::NoSingletonInstance);
}
