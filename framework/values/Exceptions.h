/*
 * Declares the exception types of the framework, rooted in TQ2Exception so that one handler can
 * take them all. Four intermediate bases let a handler take a whole group, while the remaining
 * types derive straight from the root. Constructors receive the offending id, name or text, or
 * nothing where there is no detail to pass. Handlers are tried in order, so a specific type must
 * be caught before its group, and the group before TQ2Exception.
 */
#pragma once

#include "values/DAParameterIndex.h"
#include "values/TQ2Exception.h"
#include "values/VexString.h"

#include <cstdint>

namespace TQ2 {

// Grouping bases: never thrown themselves, caught to handle a whole group.
class SVException : public TQ2Exception
{
};
class AttributeException : public TQ2Exception
{
};
class DAParameterException : public TQ2Exception
{
};
class DeviceAbstractionException : public TQ2Exception
{
};

// Catch this by reference, directly or through SVException: catching a base by value copies only
// the base part and loses the real type.
class BadSVException : public SVException
{
public:
    // The parameter is 16 bits wide, so a larger number is cut before the constructor sees it:
    // 70000 arrives as 4464.
    explicit BadSVException(std::uint16_t svId);
    explicit BadSVException(const VexString& name);
};

class BadSVTypeException : public SVException
{
public:
    explicit BadSVTypeException(std::uint16_t svClassId);
    explicit BadSVTypeException(const VexString& className);
};

class DuplicateSVException : public SVException
{
public:
    explicit DuplicateSVException(std::uint16_t svId);
    explicit DuplicateSVException(const VexString& name);
};

// A handler for SVException takes this too, although no id or name is passed when it is thrown.
class OwnerNotSetException : public SVException
{
public:
    OwnerNotSetException();
};

class BadAttributeException : public AttributeException
{
public:
    explicit BadAttributeException(std::uint16_t attributeId);
    explicit BadAttributeException(const VexString& name);
};

class BadAttributeTypeException : public AttributeException
{
public:
    explicit BadAttributeTypeException(std::uint16_t attributeId);
};

class DuplicateAttributeException : public AttributeException
{
public:
    explicit DuplicateAttributeException(std::uint16_t attributeId);
};

// A handler for DAParameterException takes this type but lets DuplicateDAParameterException pass
// on to a handler for TQ2Exception.
class BadDAParameterException : public DAParameterException
{
public:
    explicit BadDAParameterException(std::uint32_t parameterId);
};

class BadDAParameterTypeException : public DAParameterException
{
public:
    explicit BadDAParameterTypeException(std::uint32_t parameterId);
};

class BadDAParameterIndexException : public DAParameterException
{
public:
    BadDAParameterIndexException(std::uint32_t parameterId, const DAParameterIndex& index);
};

class BadDeviceAbstractionException : public DeviceAbstractionException
{
public:
    // All three arguments have the same type, so the compiler accepts them in a wrong order; keep
    // to id, required type, actual type.
    BadDeviceAbstractionException(std::uint32_t daId, std::uint32_t requiredType, std::uint32_t actualType);
};

class BadDeviceAbstractionTypeException : public DeviceAbstractionException
{
public:
    explicit BadDeviceAbstractionTypeException(const VexString& typeName);
};

class DuplicateDeviceAbstractionException : public DeviceAbstractionException
{
public:
    explicit DuplicateDeviceAbstractionException(std::uint32_t daId);
};

// Deliberately not a DAParameterException.
class DuplicateDAParameterException : public TQ2Exception
{
public:
    explicit DuplicateDAParameterException(std::uint32_t parameterId);
};

class BadVDException : public TQ2Exception
{
public:
    // Only 8 bits are kept, so 300 would arrive as 44.
    explicit BadVDException(std::uint8_t vdId);
    explicit BadVDException(const VexString& name);
};

class BadObjectException : public TQ2Exception
{
public:
    // Signed, unlike the objectId of LocalObjectAddress; a 24-bit id still fits without turning
    // negative, the largest being 16777215.
    explicit BadObjectException(std::int32_t objectId);
    explicit BadObjectException(const VexString& name);
};

class BadProcessingObjectTypeException : public TQ2Exception
{
public:
    explicit BadProcessingObjectTypeException(std::uint16_t classId);
    explicit BadProcessingObjectTypeException(const VexString& className);
};

class NoDAFactoryException : public TQ2Exception
{
public:
    NoDAFactoryException();
};

class UnknownTypeException : public TQ2Exception
{
public:
    UnknownTypeException();
};

class VexValueTypeException : public TQ2Exception
{
public:
    VexValueTypeException();
};

// The stream exceptions for reading, writing and version share no base below TQ2Exception, so each
// needs its own handler. The file and memory blocks throw a plain TQ2Exception at their end, which
// a handler for this type does not catch.
class VexStreamReadException : public TQ2Exception
{
public:
    VexStreamReadException();
    explicit VexStreamReadException(std::int32_t offset);
};

class VexStreamWriteException : public TQ2Exception
{
public:
    VexStreamWriteException();
};

class VexStreamVersionException : public TQ2Exception
{
public:
    VexStreamVersionException();
};

class UserNotFoundException : public TQ2Exception
{
public:
    UserNotFoundException();
    explicit UserNotFoundException(const std::string& userName);
};

class SecurityException : public TQ2Exception
{
public:
    explicit SecurityException(const std::string& reason);
};

class ParentPoNotSetException : public TQ2Exception
{
public:
    ParentPoNotSetException();
};

// Not related to ParentPoNotSetException except through TQ2Exception, so handling one leaves the
// other uncaught.
class ParentPoAlreadySetException : public TQ2Exception
{
public:
    ParentPoAlreadySetException();
};

class ParentNodeNotSetException : public TQ2Exception
{
public:
    ParentNodeNotSetException();
};

class ParentDeviceNotSetException : public TQ2Exception
{
public:
    ParentDeviceNotSetException();
};

class VenueTableContentException : public TQ2Exception
{
public:
    VenueTableContentException();
};

class ConsoleException : public TQ2Exception
{
public:
    explicit ConsoleException(const VexString& text);
};

// Raised by socket transports with a text of their own.
class SocketException : public TQ2Exception
{
public:
    explicit SocketException(const std::string& message);
};

} // namespace TQ2
