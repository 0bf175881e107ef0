/*
 * Builds the text that each framework exception carries: every constructor sets message, either to
 * a fixed sentence or to a sentence ending in the id, name or reason it was given. Where a thing
 * can be addressed by id or by name, there is a constructor for each. Nothing but the text is
 * stored here, so a handler that needs the id has to get it from elsewhere.
 */
#include "values/Exceptions.h"

#include <string>

namespace TQ2 {

namespace {

// Turns the unsigned ids of 8, 16 and 32 bits into decimal digits through one wide parameter. The
// conversion is needed because adding an integer to a string literal moves the pointer instead of
// appending digits. Signed values must not come through here: -1 would print as
// 18446744073709551615.
std::string number(unsigned long long v)
{
    return std::to_string(v);
}

} // namespace

BadSVException::BadSVException(std::uint16_t svId)
{
    message = "SV not found. SV id = " + number(svId);
}
BadSVException::BadSVException(const VexString& name)
{
    message = "SV not found. SV name = " + name;
}

BadSVTypeException::BadSVTypeException(std::uint16_t id)
{
    message = "SV type missmatch. SV id = " + number(id);
}
// The string here is a class name, not the name of one state variable, and the text says so.
BadSVTypeException::BadSVTypeException(const VexString& name)
{
    message = "SV type missmatch. SV className = " + name;
}

DuplicateSVException::DuplicateSVException(std::uint16_t id)
{
    message = "SV already exists. SV id = " + number(id);
}
DuplicateSVException::DuplicateSVException(const VexString& name)
{
    message = "SV already exists. SV name = " + name;
}

// Raised where a state variable is asked for its owner and has none, so there is no id to report.
OwnerNotSetException::OwnerNotSetException()
{
    message = "SV Owner not set";
}

// Asking a state variable for attribute 8, for example, gives "Attribute not found. Attrib id =
// 8".
BadAttributeException::BadAttributeException(std::uint16_t id)
{
    message = "Attribute not found. Attrib id = " + number(id);
}
BadAttributeException::BadAttributeException(const VexString& name)
{
    message = "Attribute not found. Attrib name = " + name;
}

BadAttributeTypeException::BadAttributeTypeException(std::uint16_t id)
{
    message = "Attribute type missmatch. Attrib id = " + number(id);
}

DuplicateAttributeException::DuplicateAttributeException(std::uint16_t id)
{
    message = "Duplicate attribute found. Attrib id = " + number(id);
}

// The texts about device-abstraction parameters call them controls, so search for "Control" when
// tracing one of these messages.
BadDAParameterException::BadDAParameterException(std::uint32_t id)
{
    message = "Control not found. Control ID = " + number(id);
}

BadDAParameterTypeException::BadDAParameterTypeException(std::uint32_t id)
{
    message = "Incorrect control type. Control ID = " + number(id);
}

BadDAParameterIndexException::BadDAParameterIndexException(std::uint32_t id, const DAParameterIndex& index)
{
    message = "Control index out of bounds. Control ID = " + number(id) + "Index = " + number(index.x) + ", "
        + number(index.y);
}

BadDeviceAbstractionException::BadDeviceAbstractionException(
    std::uint32_t daId, std::uint32_t requiredType, std::uint32_t actualType)
{
    // An actual type of 0 stands for no device abstraction at all, and the required type is then
    // left out. For id 3, required 2 and actual 5 the text is "Incorrect device abstraction. Id =
    // 3. Required 2. Actual 5."; with actual 0 it is "Missing device abstraction. Id = 3".
    if (actualType == 0)
        message = "Missing device abstraction. Id = " + number(daId);
    else
        message = "Incorrect device abstraction. Id = " + number(daId) + ". Required " + number(requiredType)
            + ". Actual " + number(actualType) + ".";
}

BadDeviceAbstractionTypeException::BadDeviceAbstractionTypeException(const VexString& typeName)
{
    message = "Unknown device abstraction type = " + typeName;
}

DuplicateDeviceAbstractionException::DuplicateDeviceAbstractionException(std::uint32_t daId)
{
    message = "Duplicate device abstraction. Id = " + number(daId);
}

DuplicateDAParameterException::DuplicateDAParameterException(std::uint32_t id)
{
    message = "Duplicate control found. Control ID = " + number(id);
}

BadVDException::BadVDException(std::uint8_t vdId)
{
    message = "VD not found. VD id = " + number(vdId);
}
BadVDException::BadVDException(const VexString& name)
{
    message = "VD not found. VD name = " + name;
}

BadObjectException::BadObjectException(std::int32_t objectId)
{
    // The object id is signed, so it skips number() and a negative id keeps its sign.
    message = "Object not found. Object id = " + std::to_string(objectId);
}
BadObjectException::BadObjectException(const VexString& name)
{
    message = "Object not found. Object id = " + name;
}

// Both constructors share one prefix; digits after it mean a class id, other text a class name.
BadProcessingObjectTypeException::BadProcessingObjectTypeException(std::uint16_t classId)
{
    message = "Unknown processing object type = " + number(classId);
}
BadProcessingObjectTypeException::BadProcessingObjectTypeException(const VexString& className)
{
    message = "Unknown processing object type = " + className;
}

NoDAFactoryException::NoDAFactoryException()
{
    message = "Device has no device abstraction factory";
}
UnknownTypeException::UnknownTypeException()
{
    message = "Unknown Vexlink type";
}
VexValueTypeException::VexValueTypeException()
{
    message = "VexValue type missmatch";
}
// For a failed read whose position is not given; the other constructor adds the offset.
VexStreamReadException::VexStreamReadException()
{
    message = "Stream read error";
}
VexStreamReadException::VexStreamReadException(std::int32_t offset)
{
    // The offset is signed too and is converted directly for the same reason as an object id.
    message = "Stream read error at offset " + std::to_string(offset);
}
VexStreamWriteException::VexStreamWriteException()
{
    message = "Stream write error";
}
VexStreamVersionException::VexStreamVersionException()
{
    message = "Incompatible stream version";
}
UserNotFoundException::UserNotFoundException()
{
    message = "User not found";
}
UserNotFoundException::UserNotFoundException(const std::string& name)
{
    message = "User not found : " + name;
}
// The reason follows a fixed prefix: "user cannot set sv" becomes "Security exception : user
// cannot set sv".
SecurityException::SecurityException(const std::string& reason)
{
    message = "Security exception : " + reason;
}
ParentPoNotSetException::ParentPoNotSetException()
{
    message = "PO parent not set.";
}
ParentPoAlreadySetException::ParentPoAlreadySetException()
{
    message = "PO parent already set.";
}
// The text names the child that lacks a parent: here the VD without its node, in the next one the
// node without its device.
ParentNodeNotSetException::ParentNodeNotSetException()
{
    message = "VD parent node not set.";
}
ParentDeviceNotSetException::ParentDeviceNotSetException()
{
    message = "Node parent device not set.";
}
VenueTableContentException::VenueTableContentException()
{
    message = "Invalid Venue Table";
}
// The caller's text is the whole message, with no prefix, so it has to make sense by itself; the
// same holds for SocketException.
ConsoleException::ConsoleException(const VexString& text)
{
    message = text;
}
SocketException::SocketException(const std::string& text)
{
    message = text;
}

} // namespace TQ2
