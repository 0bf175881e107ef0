/*
 * Looks up the factory for a value type code and checks that what it makes reports the same type,
 * then checks that codes outside the table throw.
 */
#include "definitions/SVDefinition.h"
#include "objects/Attribute.h"
#include "objects/DAParameter.h"
#include "objects/VexTypeFactory.h"
#include "values/Exceptions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace TQ2;

TEST(TypeFactory, EveryValueTypeHasOneNamedFactoryMakingItsOwnType)
{
    const std::pair<int, const char*> codes[]
        = { { 0, "Byte" }, { 1, "UByte" }, { 2, "Word" }, { 3, "UWord" }, { 4, "Long" }, { 5, "ULong" },
              { 6, "Float32" }, { 7, "Float64" }, { 8, "Block" }, { 9, "String" }, { 10, "Long64" }, { 11, "ULong64" },
              { 12, "BigBlock" }, { 125, "Units" }, { 126, "Percent" }, { 127, "Error" } };
    for (const auto& [code, name] : codes) {
        const auto type = static_cast<VexValueType>(code);
        VexTypeFactoryBase& factory = getTypeFactory(type);
        // Compares addresses: a second lookup must give the very same factory object, not a new
        // one.
        EXPECT_EQ(&factory, &getTypeFactory(type));
        EXPECT_STREQ(factory.getName(), name);
        // The factory hands over a raw pointer, so each product goes straight into a unique_ptr
        // that deletes it.
        std::unique_ptr<SVDefinitionBase> definition(factory.newSVDefinition());
        EXPECT_EQ(definition->getValueType(), type) << name;
        std::unique_ptr<DAParameterBase> parameter(factory.newDAParameter());
        EXPECT_EQ(parameter->getTypeId(), type) << name;
        std::unique_ptr<AttributeBase> attribute(factory.newAttribute());
        EXPECT_TRUE(attribute);
    }
}

TEST(TypeFactory, CodesOutsideTheTableAreUnknown)
{
    // 13 follows the run 0 to 12 and 124 sits just below 125, so both edges of the gap are tried.
    for (int code : { 13, 124, 200 })
        EXPECT_THROW(getTypeFactory(static_cast<VexValueType>(code)), UnknownTypeException) << code;
}
