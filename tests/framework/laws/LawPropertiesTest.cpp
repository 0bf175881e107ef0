// Properties every registered law keeps; the Vantor and Tundra catalogues run
// through the same checks.
#include "LawProperties.h"
#include "LawTestSupport.h"

TEST_F(RegisteredLaws, EveryLawKeepsItsProperties)
{
    ASSERT_EQ(registeredIds().size(), 52u);
    for (std::uint16_t id : registeredIds())
        checkLawProperties(id);
}
