/*
 * Checks the text of each listed exception and the base class through which it can be caught. Each
 * row holds a function that throws, the expected text and the expected group. The main test runs
 * that function directly to compare the text, then again through caughtGroup to find the group. A
 * separate test covers appending lines to a message.
 */
#include "values/Exceptions.h"

#include <gtest/gtest.h>

#include <functional>

using namespace TQ2;

namespace {

// The intermediate base that catches an exception; None means that only TQ2Exception itself does.
enum Group
{
    None,
    SV,
    Attribute,
    DAParameter,
    DeviceAbstraction
};

struct ExceptionRow
{
    // Called twice for each row, so it must throw a fresh exception every time.
    std::function<void()> raise;
    const char* message;
    Group group;
};

// Finds the group by letting the handlers compete in order. TQ2Exception has to come last: placed
// first, it would take the exceptions of all the groups and the answer would always be None. An
// exception outside that hierarchy is not caught here and leaves the function.
Group caughtGroup(const std::function<void()>& raise)
{
    try {
        raise();
    } catch (const SVException&) {
        return SV;
    } catch (const AttributeException&) {
        return Attribute;
    } catch (const DAParameterException&) {
        return DAParameter;
    } catch (const DeviceAbstractionException&) {
        return DeviceAbstraction;
    } catch (const TQ2Exception&) {
        return None;
    }
    // Reached only when raise returned normally. The failure is recorded without stopping, and
    // None is returned just to give the caller a value.
    ADD_FAILURE() << "nothing thrown";
    return None;
}

} // namespace

// The messages are compared character for character, spelling and spacing included, so a row and
// the framework's text have to change together.
TEST(Exceptions, MessagesAndCatchingBases)
{
    // Some rows probe number forms: control id 4000000000 must print as unsigned, since a signed
    // 32-bit value would give -294967296, while object id -1 keeps its sign. For a missing device
    // abstraction the third argument decides the text: 5, 3, 0 reports it as missing, and 5, 3, 4
    // reports required 3 and actual 4. Similar names need not share a group:
    // BadDAParameterException belongs to DAParameter, but DuplicateDAParameterException is caught
    // only by the common base.
    const ExceptionRow rows[] = {
        { [] { throw BadSVException(65535); }, "SV not found. SV id = 65535", SV },
        { [] { throw BadSVException(VexString("Gain")); }, "SV not found. SV name = Gain", SV },
        { [] { throw BadSVTypeException(7); }, "SV type missmatch. SV id = 7", SV },
        { [] { throw BadSVTypeException(VexString("X")); }, "SV type missmatch. SV className = X", SV },
        { [] { throw DuplicateSVException(3); }, "SV already exists. SV id = 3", SV },
        { [] { throw DuplicateSVException(VexString("a")); }, "SV already exists. SV name = a", SV },
        { [] { throw OwnerNotSetException(); }, "SV Owner not set", SV },
        { [] { throw BadAttributeException(4); }, "Attribute not found. Attrib id = 4", Attribute },
        { [] { throw BadAttributeException(VexString("n")); }, "Attribute not found. Attrib name = n", Attribute },
        { [] { throw BadAttributeTypeException(4); }, "Attribute type missmatch. Attrib id = 4", Attribute },
        { [] { throw DuplicateAttributeException(4); }, "Duplicate attribute found. Attrib id = 4", Attribute },
        { [] { throw BadDAParameterException(4000000000u); }, "Control not found. Control ID = 4000000000",
            DAParameter },
        { [] { throw BadDAParameterTypeException(1); }, "Incorrect control type. Control ID = 1", DAParameter },
        { [] { throw BadDAParameterIndexException(7, DAParameterIndex(2, 3)); },
            "Control index out of bounds. Control ID = 7Index = 2, 3", DAParameter },
        { [] { throw BadDeviceAbstractionException(5, 0, 0); }, "Missing device abstraction. Id = 5",
            DeviceAbstraction },
        { [] { throw BadDeviceAbstractionException(5, 3, 0); }, "Missing device abstraction. Id = 5",
            DeviceAbstraction },
        { [] { throw BadDeviceAbstractionException(5, 3, 4); },
            "Incorrect device abstraction. Id = 5. Required 3. Actual 4.", DeviceAbstraction },
        { [] { throw BadDeviceAbstractionTypeException(VexString("T")); }, "Unknown device abstraction type = T",
            DeviceAbstraction },
        { [] { throw DuplicateDeviceAbstractionException(9); }, "Duplicate device abstraction. Id = 9",
            DeviceAbstraction },
        { [] { throw DuplicateDAParameterException(8); }, "Duplicate control found. Control ID = 8", None },
        { [] { throw BadVDException(65); }, "VD not found. VD id = 65", None },
        { [] { throw BadVDException(VexString("vd")); }, "VD not found. VD name = vd", None },
        { [] { throw BadObjectException(-1); }, "Object not found. Object id = -1", None },
        { [] { throw BadObjectException(VexString("Gain")); }, "Object not found. Object id = Gain", None },
        { [] { throw BadProcessingObjectTypeException(12); }, "Unknown processing object type = 12", None },
        { [] { throw BadProcessingObjectTypeException(VexString("Eq")); }, "Unknown processing object type = Eq",
            None },
        { [] { throw NoDAFactoryException(); }, "Device has no device abstraction factory", None },
        { [] { throw UnknownTypeException(); }, "Unknown Vexlink type", None },
        { [] { throw VexValueTypeException(); }, "VexValue type missmatch", None },
        { [] { throw VexStreamReadException(); }, "Stream read error", None },
        { [] { throw VexStreamReadException(12); }, "Stream read error at offset 12", None },
        { [] { throw VexStreamWriteException(); }, "Stream write error", None },
        { [] { throw VexStreamVersionException(); }, "Incompatible stream version", None },
        { [] { throw UserNotFoundException(); }, "User not found", None },
        { [] { throw UserNotFoundException("guest"); }, "User not found : guest", None },
        { [] { throw SecurityException("user cannot set sv"); }, "Security exception : user cannot set sv", None },
        { [] { throw ParentPoNotSetException(); }, "PO parent not set.", None },
        { [] { throw ParentPoAlreadySetException(); }, "PO parent already set.", None },
        { [] { throw ParentNodeNotSetException(); }, "VD parent node not set.", None },
        { [] { throw ParentDeviceNotSetException(); }, "Node parent device not set.", None },
        { [] { throw VenueTableContentException(); }, "Invalid Venue Table", None },
        { [] { throw ConsoleException(VexString("error bad path")); }, "error bad path", None },
        { [] { throw SocketException("peer closed"); }, "peer closed", None },
        { [] { throw TQ2Exception("plain"); }, "plain", None },
    };
    for (const auto& row : rows) {
        // Names the row in any failure below, including one recorded inside caughtGroup.
        SCOPED_TRACE(row.message);
        try {
            row.raise();
            // Needed because a function that returns normally would otherwise skip the comparisons
            // in the handler unnoticed.
            ADD_FAILURE() << "nothing thrown";
        } catch (const TQ2Exception& e) {
            EXPECT_STREQ(e.what(), row.message);
            // Copying into the base type cuts off the derived part. The text must therefore live
            // in TQ2Exception itself; a derived class that only overrode what() would lose it
            // here.
            const TQ2Exception copy(e);
            EXPECT_STREQ(copy.what(), row.message);
        }
        // Outside the try block, since caughtGroup does its own catching.
        EXPECT_EQ(caughtGroup(row.raise), row.group);
    }
}

TEST(Exceptions, AppendMessageAddsLines)
{
    TQ2Exception e("Bad value");
    // The newline is put before the added text, so a message never ends in a line break and later
    // additions stack up in call order.
    e.appendMessage("at line 3");
    EXPECT_STREQ(e.what(), "Bad value\nat line 3");
    e.appendMessage("IN FILE : x");
    EXPECT_STREQ(e.what(), "Bad value\nat line 3\nIN FILE : x");
    TQ2Exception empty;
    empty.appendMessage("t");
    // Even with no earlier text the newline is added, so the result starts with an empty line.
    EXPECT_STREQ(empty.what(), "\nt");
    // A default exception has an empty text rather than a null pointer, which EXPECT_STREQ would
    // tell apart.
    EXPECT_STREQ(SVException().what(), "");
}
