/*
 * Manages the lifetime, copying and streaming of a value whose type is known only at run time. The
 * entry lives either in the object's own buffer or on the heap, and its address alone decides how
 * it is destroyed. Replacing an entry by one of another type therefore releases the old one first,
 * through a virtual call that lets a subclass unlink an embedded entry. The location text is owned
 * separately and may be null.
 */
#include "values/VexValue.h"

#include <memory>

namespace TQ2 {

VexValue::VexValue()
{
    // An empty value is an unsigned long long zero, so entry is set from the start.
    emplace(0ull);
}

VexValue::VexValue(VexValueType code)
{
    // The visitor passes a zero of the matching type, which selects the emplace to run; false
    // means no type has this code.
    if (!visitValueType(code, [this](auto zero) { emplace(zero); }))
        throw VexValueTypeException();
}

VexValue::VexValue(const VexValue& other)
{
    entry = other.entry->copyInto(inlineEntry);
    if (other.location != nullptr)
        location = new VexString(*other.location);
}

VexValue& VexValue::operator=(const VexValue& other)
{
    if (this == &other)
        return *this;
    // With equal types the entry object stays where it is and only its content changes.
    if (entry->getType() == other.entry->getType()) {
        entry->assign(*other.entry);
    } else {
        releaseEntry();
        entry = other.entry->copyInto(inlineEntry);
    }
    if (other.location != nullptr) {
        if (location != nullptr)
            *location = *other.location;
        else
            location = new VexString(*other.location);
    } else {
        delete location;
        location = nullptr;
    }
    return *this;
}

VexValue::~VexValue()
{
    // A FastVexValue has already unlinked its own entry.
    if (entry != nullptr) {
        if (holdsInline())
            entry->~VexValueEntryBase();
        else
            delete entry;
    }
    delete location;
}

void VexValue::releaseEntry()
{
    if (entry == nullptr)
        return;
    if (holdsInline())
        entry->~VexValueEntryBase();
    else
        delete entry;
    entry = nullptr;
}

VexString VexValue::getLocation() const
{
    return location != nullptr ? *location : VexString();
}

void VexValue::setLocation(const VexString& text)
{
    if (location != nullptr)
        *location = text;
    else
        location = new VexString(text);
}

void VexValue::write(VexStream& stream) const
{
    // The code goes first because read needs it to choose the entry type.
    stream.writeUByte(static_cast<unsigned char>(entry->getType()));
    entry->write(stream);
}

void VexValue::read(VexStream& stream)
{
    const auto code = static_cast<VexValueType>(stream.readUByte());
    // The new value is read aside and replaces the held one only once whole.
    try {
        const bool known = visitValueType(code, [&](auto zero) {
            using T = decltype(zero);
            if constexpr (VexValueEntry<T>::isInline) {
                VexValueEntry<T> fresh;
                fresh.read(stream);
                // Must come before the placement new, as the old entry may occupy the same buffer.
                releaseEntry();
                entry = new (inlineEntry) VexValueEntry<T>(fresh.value);
            } else {
                auto fresh = std::make_unique<VexValueEntry<T>>();
                fresh->read(stream);
                releaseEntry();
                entry = fresh.release();
            }
        });
        if (!known)
            throw UnknownTypeException();
    } catch (const TQ2Exception&) {
        throw VexStreamReadException();
    }
}

} // namespace TQ2
