/*
 * Holds one value of a concrete type behind a virtual interface, so that a holder can copy,
 * compare, convert and stream it without knowing the type. The template passes conversions and
 * streaming on to the free functions and operators for T. The type code replaces run-time type
 * information: the comparisons and assign look at it before they cast the other entry, so a code
 * must belong to one T only.
 */
#pragma once

#include "values/NumericView.h"
#include "values/StreamOperators.h"
#include "values/ValueText.h"

#include <new>
#include <type_traits>

namespace TQ2 {

// One typed value behind a VexValue; every typed operation is a virtual call.
class VexValueEntryBase
{
public:
    // Virtual, so that a heap copy can be deleted through the base pointer.
    virtual ~VexValueEntryBase() = default;

    virtual VexValueEntryBase* clone() const = 0;
    // Builds a copy in the value's inline storage (arithmetic types) or on the
    // heap (the others) and returns it.
    virtual VexValueEntryBase* copyInto(void* inlineStorage) const = 0;
    virtual bool operator==(const VexValueEntryBase& other) const = 0;
    virtual bool operator<(const VexValueEntryBase& other) const = 0;
    virtual bool operator>(const VexValueEntryBase& other) const = 0;
    // VexValueTypeException for an entry of another type.
    virtual void assign(const VexValueEntryBase& other) = 0;
    virtual double toDouble() const = 0;
    virtual void setFromDouble(double d) = 0;
    virtual VexString toString() const = 0;
    virtual void setFromString(const VexString& text) = 0;
    virtual VexValueType getType() const = 0;
    virtual void write(VexStream& stream) const = 0;
    virtual void read(VexStream& stream) = 0;
};

template <typename T> class VexValueEntry : public VexValueEntryBase
{
public:
    static constexpr VexValueType code = ValueTypeTraits<T>::code;
    static constexpr bool isInline = std::is_arithmetic<T>::value;

    VexValueEntry() = default;
    explicit VexValueEntry(const T& v)
        : value(v)
    { }
    explicit VexValueEntry(T&& v)
        : value(std::move(v))
    { }

    VexValueEntryBase* clone() const override { return new VexValueEntry(value); }
    VexValueEntryBase* copyInto(void* inlineStorage) const override
    {
        // The storage must be large and aligned enough for the whole entry, not just for T. An
        // entry built there must be ended by a destructor call, never by delete, while a heap copy
        // needs delete.
        if constexpr (isInline)
            return new (inlineStorage) VexValueEntry(value);
        else
            return new VexValueEntry(value);
    }
    bool operator==(const VexValueEntryBase& other) const override
    {
        // The code is tested first, so && skips the cast for an entry of another type.
        return other.getType() == code && value == static_cast<const VexValueEntry&>(other).value;
    }
    bool operator<(const VexValueEntryBase& other) const override
    {
        const VexValueType otherCode = other.getType();
        // Entries of different types are ordered by code alone: a Long (4) holding 100 is less
        // than a Float64 (7) holding 1.5.
        if (otherCode != code)
            return code < otherCode;
        return value < static_cast<const VexValueEntry&>(other).value;
    }
    bool operator>(const VexValueEntryBase& other) const override
    {
        const VexValueType otherCode = other.getType();
        if (otherCode != code)
            return code > otherCode;
        return value > static_cast<const VexValueEntry&>(other).value;
    }
    void assign(const VexValueEntryBase& other) override
    {
        // Thrown before the value is touched, so a refused assignment leaves this entry as it was.
        // Nothing is converted, not even a Word to a Long.
        if (other.getType() != code)
            throw VexValueTypeException();
        value = static_cast<const VexValueEntry&>(other).value;
    }
    // The qualification is needed: inside the class the member name hides the free function.
    double toDouble() const override { return TQ2::toDouble(value); }
    void setFromDouble(double d) override { TQ2::fromDouble(d, value); }
    VexString toString() const override { return TQ2::toString(value); }
    void setFromString(const VexString& text) override { TQ2::fromString(value, text); }
    VexValueType getType() const override { return code; }
    void write(VexStream& stream) const override { stream << value; }
    void read(VexStream& stream) override { stream >> value; }

    // The braces make a default-constructed number zero.
    T value {};
};

} // namespace TQ2
