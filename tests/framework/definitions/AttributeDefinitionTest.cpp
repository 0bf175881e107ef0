/*
 * Checks how attribute definitions and the scripts that set SV attributes behave when streamed and
 * when instantiated. A stream test writes a member, reads it back through the general reader and
 * compares the fields, then makes sure that no bytes are left over. The instantiation tests
 * replace script evaluation with a table and the object under construction with a builder that
 * records its calls as text, so the outcome can be compared as a list.
 */
#include "definitions/AttributeDefinition.h"
#include "RecordingBuilder.h"
#include "TableEvaluator.h"
#include "ValueSamples.h"
#include "definitions/AttributeValueDefinition.h"
#include "definitions/EnumDefinition.h"
#include "objects/Attribute.h"
#include "values/Exceptions.h"
#include "values/VexMemoryStream.h"

#include <memory>

using namespace TQ2;
using FrameworkTest::RecordingBuilder;

namespace {

template <typename T> class AttributeDefinitions : public testing::Test
{
protected:
    // The tests rely on the order of the samples: index 0 serves as minimum, 1 as default and 3 as
    // maximum, so each type needs at least four.
    std::vector<T> samples = Samples<T>::values();
};

TYPED_TEST_SUITE(AttributeDefinitions, AllTypes);

} // namespace

TYPED_TEST(AttributeDefinitions, StreamRoundTripAndTheAttributesItMakes)
{
    const auto& s = this->samples;
    // 32768 does not fit a signed 16-bit number, so a sign error in writing or reading the
    // attribute id would show.
    AttributeDefinition<TypeParam> written(32768, "NumChans", s[0], s[3], s[1]);
    // The member's own id comes from this counter and is separate from the attribute id: 4 here
    // against 32768.
    std::uint32_t counter = 4;
    written.assignIds(nullptr, counter);
    VexMemoryStream stream;
    StructureMember::writeMember(stream, &written);

    std::unique_ptr<StructureMember> member(StructureMember::readMember(stream));
    auto& back = dynamic_cast<AttributeDefinition<TypeParam>&>(*member);
    // Leftover bytes would mean that writer and reader disagree on the layout, and the next member
    // in a stream would be read from the wrong place.
    EXPECT_EQ(stream.size() - stream.readPosition(), 0u);
    EXPECT_EQ(back.getId(), 4u);
    EXPECT_EQ(back.getAttributeId(), 32768);
    EXPECT_EQ(back.getName(), "NumChans");
    EXPECT_TRUE(back.getMin() == s[0]);
    EXPECT_TRUE(back.getMax() == s[3]);
    EXPECT_TRUE(back.getDefault() == s[1]);

    // The id and name come from the caller; the range and value from the definition.
    std::unique_ptr<AttributeBase> made(back.createAttribute(9, "Chans_2"));
    auto& typed = dynamic_cast<Attribute<TypeParam>&>(*made);
    EXPECT_EQ(made->getId(), 9);
    EXPECT_EQ(made->getName(), "Chans_2");
    EXPECT_TRUE(typed.getTypedValue() == s[1]);
    EXPECT_TRUE(typed.getTypedMin() == s[0]);
    EXPECT_TRUE(typed.getTypedMax() == s[3]);
    EXPECT_EQ(made->getDefinition()->getId(), 4u);
}

TEST(AttributeDefinition, BuildsThroughTheBuilder)
{
    FrameworkTest::TableEvaluator evaluator;
    RecordingBuilder builder;
    // 65535 plus the offset of 1 passed below is 65536, which wraps to 0 in 16 bits; hence the 0
    // in the recorded calls.
    AttributeDefinition<int> definition(65535, "NumChans", 1, 8, 2);
    definition.addMember(new EnumDefinition("One", false));
    MemberInfo info;
    // Numbered like the state variables of its group, in 16 bits.
    definition.instantiate(builder, 1, 0, 0, 0, info, true);
    EXPECT_EQ(builder.calls,
        (std::vector<std::string> {
            "buildAttribute(begin, 0, NumChans)", "addEnumValue(One)", "buildAttribute(end, 0, NumChans)" }));

    // A false Condition builds neither the attribute nor its entries.
    RecordingBuilder none;
    definition.setCondition("0");
    definition.instantiate(none, 0, 0, 0, 0, info, true);
    EXPECT_TRUE(none.calls.empty());
}

TEST(AttributeValueDefinition, ScriptResultsReachTheBuilder)
{
    // Answers scripts from its table, so the cases below choose the result directly. The last
    // script has no entry and stands for one without a usable result, which reaches the builder as
    // an empty text.
    FrameworkTest::TableEvaluator evaluator;
    evaluator.table["number"] = VexValue(4.5);
    evaluator.table["truth"] = VexValue(1.0);
    // A text result has to stay text and go through the text call, even when it reads like a
    // number.
    evaluator.table["text"] = VexValue(VexString("-inf"));
    const std::vector<std::pair<const char*, std::string>> cases {
        { "number", "setSvAttribute(4.5)" },
        { "truth", "setSvAttribute(1)" },
        { "text", "setSvAttributeText(-inf)" },
        { "no such thing ++", "setSvAttributeText()" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        RecordingBuilder builder;
        AttributeValueDefinition member("Min", c.first);
        MemberInfo info;
        member.instantiate(builder, 0, 0, 0, 0, info, true);
        EXPECT_EQ(builder.calls, (std::vector<std::string> { c.second }));
    }
}

TEST(AttributeValueDefinition, StreamRoundTrip)
{
    AttributeValueDefinition written("Max", "NumChans * 2");
    written.setCondition("x");
    VexMemoryStream stream;
    StructureMember::writeMember(stream, &written);
    std::unique_ptr<StructureMember> member(StructureMember::readMember(stream));
    auto& back = dynamic_cast<AttributeValueDefinition&>(*member);
    EXPECT_EQ(back.getKind(), 18u);
    EXPECT_EQ(back.getAttributeName(), "Max");
    EXPECT_EQ(back.getScript(), "NumChans * 2");
    EXPECT_EQ(back.getCondition(), "x");
    EXPECT_EQ(stream.size() - stream.readPosition(), 0u);
}

TEST(AttributeDefinition, AnUnknownTypeCodeIsAStreamReadError)
{
    VexMemoryStream stream;
    stream.writeULong(17);
    // The byte that follows the member kind is the type code, and 13 matches no value type.
    stream.writeUByte(13);
    try {
        delete StructureMember::readMember(stream);
        // Reached when no exception was thrown; the delete before it frees the member that was
        // wrongly read.
        FAIL() << "type code 13 was read";
    } catch (const VexStreamReadException& e) {
        EXPECT_STREQ(e.what(), "Stream read error");
    }
}
