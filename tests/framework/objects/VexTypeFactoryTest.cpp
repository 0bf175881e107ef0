/*
 * Checks that the factory found for a value type code makes each of its products for that same
 * type: attributes, value entries and the several kinds of definition and parameter. It also
 * compares the factory's name with the separate lookup of names by code, which has its own answer
 * for codes outside the table.
 */
#include "objects/VexTypeFactory.h"
#include "definitions/AttributeDefinition.h"
#include "definitions/DAParameterDefinition.h"
#include "definitions/DAParameterValueDefinition.h"
#include "definitions/PropertyInstanceDefinition.h"
#include "definitions/SVDefinition.h"
#include "objects/Attribute.h"
#include "objects/DAParameter.h"
#include "values/Exceptions.h"
#include "values/ValueText.h"
#include "values/VexValueEntry.h"

#include <gtest/gtest.h>

#include <memory>

using namespace TQ2;

TEST(VexTypeFactories, EveryCodeMakesEachFamilyMemberOfItsOwnType)
{
    const std::pair<int, const char*> codes[]
        = { { 0, "Byte" }, { 1, "UByte" }, { 2, "Word" }, { 3, "UWord" }, { 4, "Long" }, { 5, "ULong" },
              { 6, "Float32" }, { 7, "Float64" }, { 8, "Block" }, { 9, "String" }, { 10, "Long64" }, { 11, "ULong64" },
              { 12, "BigBlock" }, { 125, "Units" }, { 126, "Percent" }, { 127, "Error" } };
    for (const auto& [code, name] : codes) {
        // Adds the type's name to failure messages, since the loop runs the same checks for
        // sixteen codes.
        SCOPED_TRACE(name);
        const auto type = static_cast<VexValueType>(code);
        const VexTypeFactoryBase& factory = getTypeFactory(type);
        EXPECT_STREQ(factory.getName(), name);
        EXPECT_EQ(getTypeName(code), name);
        // The product is held by a temporary unique_ptr that lives until the end of the statement,
        // so it is freed after its type has been read.
        EXPECT_EQ(std::unique_ptr<AttributeBase>(factory.newAttribute())->getTypeId(), code);
        EXPECT_EQ(std::unique_ptr<VexValueEntryBase>(factory.newValueEntry())->getType(), type);
        EXPECT_EQ(std::unique_ptr<AttributeDefinitionBase>(factory.newAttributeDefinition())->getValueType(), type);
        EXPECT_EQ(
            std::unique_ptr<DAParameterValueDefinitionBase>(factory.newDAParameterValueDefinition())->getValueType(),
            type);
        EXPECT_EQ(std::unique_ptr<SVDefinitionBase>(factory.newSVDefinition())->getValueType(), type);
        EXPECT_EQ(
            std::unique_ptr<PropertyInstanceDefinitionBase>(factory.newPropertyInstanceDefinition())->getValueType(),
            type);
        EXPECT_EQ(std::unique_ptr<DAParameterBase>(factory.newDAParameter())->getTypeId(), type);
        EXPECT_EQ(std::unique_ptr<DAParameterDefinitionBase>(factory.newDAParameterDefinition())->getType(), type);
    }
}

TEST(VexTypeFactories, CodesBetweenAndAboveTheTableAreUnknown)
{
    // 13 and 124 are the edges of the gap between 12 and 125; 128 and 255 lie above the last code,
    // 127.
    for (int code : { 13, 124, 128, 255 }) {
        EXPECT_THROW(getTypeFactory(static_cast<VexValueType>(code)), UnknownTypeException) << code;
        // The name lookup does not throw for an unknown code, unlike getTypeFactory, so it can be
        // used on codes that have not been checked.
        EXPECT_EQ(getTypeName(code), "UNKNOWN");
    }
}
