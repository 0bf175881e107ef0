/*
 * Reads and writes the attributes of one float state variable by numeric id, by name and from a
 * stream. Subject builds the variable with an owner that grants or refuses rights and logs events,
 * and its read and write turn framework exceptions into text, so that values and refusals can be
 * compared alike. The tests look at three results of a write: the answer, what the attribute reads
 * afterwards, and what the owner was told.
 */
#include "SVTestSupport.h"

#include "values/VexMemoryStream.h"

using namespace TQ2;

namespace {

// A float state variable 0..10, default 5, with flags that reach above the
// low 16 bits.
struct Subject
{
    Subject()
    {
        definition.owner = &owner;
        definition.max = 10;
        definition.defaultValue = 5;
        // Attribute 5 and the name Flags read 16, the low half 0x0010 of this value; the upper bit
        // does not fit their 16-bit type.
        definition.flags = 0x10010;
        sv = std::make_unique<SV<float>>(definition, 9);
    }

    // "type:text" of what the attribute reads, or the exception's message.
    std::string read(std::uint16_t id) const
    {
        try {
            const VexValue value = sv->getAttribute(id);
            // The type number keeps equal texts apart: an unsigned short 1 reads "3:1", a byte 1
            // would read "1:1".
            return std::to_string(static_cast<int>(value.getType())) + ":" + value.toString();
        } catch (const TQ2Exception& e) {
            return e.what();
        }
    }

    // The message of a write, "" when none.
    std::string write(std::uint16_t id, const VexValue& value)
    {
        // Only framework exceptions become text; one of another kind leaves the function and fails
        // the test.
        try {
            sv->setAttribute(id, value, requester);
        } catch (const TQ2Exception& e) {
            return e.what();
        }
        return "";
    }

    // Declared before the definition and the variable, which point to it, so that it is destroyed
    // after them.
    RecordingOwner owner;
    FakeDefinition<float> definition;
    std::unique_ptr<SV<float>> sv;
    InternalAddress requester;
};

// Inheriting Subject lets the tests use read, write and owner directly. Each test gets a new one,
// so changes to the definition or the rights do not carry over.
class SVAttributes : public testing::Test, protected Subject
{
};

struct AttributeRow
{
    std::uint16_t id;
    std::string reads;
    VexValue rightType; // a value of the type the attribute takes
    // Stays "" both for a write that is taken and for one that is ignored; readsAfter tells the
    // two apart.
    std::string writeError;
    std::string readsAfter; // "" when the write changes nothing
    VexValue wrongType;
};

const std::string notFound = "Attribute not found. Attrib id = ";

std::vector<AttributeRow> attributeRows()
{
    // The casts choose the type VexValue stores; a bare int literal would make an int value, which
    // these attributes do not take.
    const auto byte = [](int v) { return VexValue(static_cast<unsigned char>(v)); };
    const auto word = [](int v) { return VexValue(static_cast<unsigned short>(v)); };
    // The rows fall into three groups. Ids 1, 2, 3, 6, 10 and 0xffff take a write, ids 4, 5, 7, 8
    // and 9 ignore it silently, and ids 0, 11 and 0xfffe refuse it with an error. Reading does not
    // follow the same groups: 0 can be read but not written, while 8 and 9 fail to read yet ignore
    // a write.
    return {
        { 0, "1:6", byte(1), notFound + "0", "", VexValue(1.0f) },
        { 1, "9:Gain_9", VexValue(VexString("Mine")), "", "9:Mine", VexValue(1.0f) },
        { 2, "6:0", VexValue(2.0f), "", "6:2", VexValue(2.0) },
        { 3, "6:10", VexValue(8.0f), "", "6:8", VexValue(8.0) },
        { 4, "3:4000", word(5), "", "", VexValue(1.0f) },
        { 5, "3:16", word(5), "", "", VexValue(1.0f) },
        { 6, "6:5", VexValue(4.0f), "", "6:4", VexValue(4) },
        { 7, "1:0", byte(3), "", "", VexValue(1.0f) },
        { 8, notFound + "8", byte(3), "", "", VexValue(1.0f) },
        { 9, notFound + "9", byte(3), "", "", VexValue(1.0f) },
        { 10, "1:0", byte(200), "", "1:200", word(200) },
        { 11, notFound + "11", byte(3), notFound + "11", "", VexValue(1.0f) },
        { 0xfffe, notFound + "65534", word(3), notFound + "65534", "", VexValue(1.0f) },
        { 0xffff, "3:1", word(7), "", "3:7", byte(7) },
    };
}

} // namespace

TEST_F(SVAttributes, TableOfIdsReadsAndWrites)
{
    for (const AttributeRow& row : attributeRows()) {
        SCOPED_TRACE(row.id);
        // A new variable for each row, since a changed name, limit or default would otherwise show
        // up in the rows after it.
        Subject fresh;
        EXPECT_EQ(fresh.read(row.id), row.reads);

        const std::string exact = "attribute " + std::to_string(row.id);
        EXPECT_EQ(fresh.write(row.id, row.rightType), row.writeError);
        EXPECT_EQ(fresh.read(row.id), row.readsAfter.empty() ? row.reads : row.readsAfter);
        // One event for a write that is taken, none for one that is ignored or refused. Writing
        // 2.0f to id 2 logs just "attribute 2".
        const std::vector<std::string> announced
            = row.readsAfter.empty() ? std::vector<std::string> {} : std::vector<std::string> { exact };
        EXPECT_EQ(fresh.owner.events(), announced);

        // A value of another type is dropped without a word, except where
        // the id itself is refused.
        fresh.owner.log.clear();
        const std::string before = fresh.read(row.id);
        // For these ids the refusal comes before the look at the type, so a wrong type gets the
        // same error.
        const bool refused = row.id == 0 || row.id == 11 || row.id == 0xfffe;
        EXPECT_EQ(fresh.write(row.id, row.wrongType), refused ? row.writeError : "");
        EXPECT_EQ(fresh.read(row.id), before);
        EXPECT_TRUE(fresh.owner.events().empty());
    }
}

TEST_F(SVAttributes, WritesNeedTheWriteRightReadsDoNot)
{
    // Both rights are taken away, yet the reads in the loop must still give values: only writing
    // asks the owner.
    owner.mayWrite = false;
    owner.mayRead = false;
    const std::string refused = "Security exception : user cannot set sv";
    // The six ids that take a write, each with a value of its right type, so that only the missing
    // right can refuse it.
    const std::vector<std::pair<std::uint16_t, VexValue>> accepted { { 1, VexValue(VexString("x")) },
        { 2, VexValue(1.0f) }, { 3, VexValue(9.0f) }, { 6, VexValue(3.0f) },
        { 10, VexValue(static_cast<unsigned char>(4)) }, { 0xffff, VexValue(static_cast<unsigned short>(0)) } };
    for (const auto& entry : accepted) {
        SCOPED_TRACE(entry.first);
        const std::string before = read(entry.first);
        EXPECT_EQ(write(entry.first, entry.second), refused);
        EXPECT_EQ(read(entry.first), before);
    }
    // The refusal comes before any effect: no override is stored, the variable stays enabled and
    // nothing is logged.
    EXPECT_FALSE(sv->hasOverride());
    EXPECT_TRUE(sv->isEnabled());
    EXPECT_TRUE(owner.events().empty());

    // Ignored ids, other types and unknown ids answer as they do with rights.
    EXPECT_EQ(write(4, VexValue(static_cast<unsigned short>(1))), "");
    // A double for a float attribute is dropped before the right is asked for, hence no security
    // message.
    EXPECT_EQ(write(2, VexValue(1.0)), "");
    EXPECT_EQ(write(12, VexValue(1.0f)), notFound + "12");

    // By name and through a stream the same check applies.
    EXPECT_THROW(sv->setAttributeByName("Min", VexValue(1.0f), requester), SecurityException);
    VexMemoryStream stream;
    // The stream holds only the value with its type; the attribute id is passed separately.
    VexValue(2.0f).write(stream);
    EXPECT_THROW(sv->readAttribute(stream, 2, requester), SecurityException);
    EXPECT_EQ(sv->getMin(), 0.0f);
}

TEST_F(SVAttributes, ByName)
{
    EXPECT_EQ(sv->getAttributeByName("Flags").toString(), "16");
    EXPECT_EQ(sv->getAttributeByName("Instance_Flags").getType(), VexValueType::UWord);
    EXPECT_EQ(sv->getAttributeByName("Max").toString(), "10");
    // Names must match in case: "Min" is an attribute, "min" is not.
    try {
        sv->getAttributeByName("min");
        FAIL() << "a name in another case was accepted";
    } catch (const BadAttributeException& e) {
        EXPECT_STREQ(e.what(), "Attribute not found. Attrib name = min");
    }
    EXPECT_THROW(sv->setAttributeByName("Custom", VexValue(1.0f), requester), BadAttributeException);

    // "Default" of the state variable's type moves the default and the value.
    sv->setAttributeByName("Default", VexValue(4.0f), requester);
    // By name the write does more than by id. Writing id 6 logs only "attribute 6", while here the
    // new default is also validated and becomes the value, in that order.
    EXPECT_EQ(sv->getDefault(), 4.0f);
    EXPECT_EQ(sv->getValue(requester, false), 4.0f);
    EXPECT_EQ(owner.events(), (std::vector<std::string> { "attribute 6", "validate 4", "change true" }));

    // A text leaves the default and sets the value through the text.
    owner.log.clear();
    sv->setAttributeByName("Default", VexValue(VexString("7")), requester);
    // A text is not the variable's type, so it passes by the default, and no attribute event is
    // logged.
    EXPECT_EQ(sv->getDefault(), 4.0f);
    EXPECT_EQ(sv->getValue(requester, false), 7.0f);
    EXPECT_EQ(owner.events(), (std::vector<std::string> { "validate 7", "change true" }));

    sv->setAttributeByName("Instance_Name", VexValue(VexString("")), requester);
    // An empty name counts as a name of its own and does not bring back the one shown before, such
    // as Gain_9.
    EXPECT_EQ(sv->getName(), "");
    EXPECT_TRUE(sv->hasOwnName());
}

TEST_F(SVAttributes, InstanceFlagsAreTakenWithoutRevalidation)
{
    // UseMinOut with a law whose min-out is enabled would move a value at
    // the minimum; the attribute write does not revalidate.
    ControlLaw<float> law(unitsNone, 0, 10, OutValue<float>(-1, "off"));
    // Set after the variable was built, which works because the variable refers to the definition
    // and does not copy it.
    definition.law = &law;
    // With false as last argument this logs nothing, so the list below holds only the attribute
    // write.
    sv->setValue(0, requester, false);
    sv->setAttribute(0xffff, VexValue(static_cast<unsigned short>(3)), requester);
    EXPECT_EQ(sv->getInstanceFlags(), 3);
    // The value stays at the minimum 0 and does not become the law's min-out value -1.
    EXPECT_EQ(sv->getValue(requester, false), 0.0f);
    EXPECT_EQ(owner.events(), (std::vector<std::string> { "attribute 65535" }));
}

TEST_F(SVAttributes, PropertiesComeFromTheDefinition)
{
    // The definition has no property of this name, so the given fallback comes back.
    EXPECT_EQ(sv->getProperty("Any", VexValue(3)).toString(), "3");
    EXPECT_TRUE(sv->getProperties().empty());
}
