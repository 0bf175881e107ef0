#pragma once

#include "values/VexValueEntry.h"

#include <list>
#include <vector>

namespace TQ2 {

// A value of any of the sixteen types, chosen at run time. It never converts
// between types: reading it as another type throws VexValueTypeException, and
// assigning a value of another type replaces its type. The ten arithmetic
// types live inside the value, so the numeric case allocates nothing.
class VexValue
{
public:
    VexValue();
    VexValue(signed char v) { emplace(v); }
    VexValue(unsigned char v) { emplace(v); }
    VexValue(short v) { emplace(v); }
    VexValue(unsigned short v) { emplace(v); }
    VexValue(int v) { emplace(v); }
    VexValue(unsigned int v) { emplace(v); }
    VexValue(float v) { emplace(v); }
    VexValue(double v) { emplace(v); }
    VexValue(long long v) { emplace(v); }
    VexValue(unsigned long long v) { emplace(v); }
    VexValue(const VexString& v) { emplace(v); }
    VexValue(const VexBlock& v) { emplace(v); }
    VexValue(const VexBigBlock& v) { emplace(v); }
    VexValue(const VexUnits& v) { emplace(v); }
    VexValue(const VexPercent& v) { emplace(v); }
    VexValue(const VexError& v) { emplace(v); }
    // The zero value of that type; VexValueTypeException for another code.
    explicit VexValue(VexValueType code);
    VexValue(const VexValue& other);
    VexValue& operator=(const VexValue& other);
    virtual ~VexValue();

    VexValueType getType() const { return entry->getType(); }

    template <typename T> T& get()
    {
        if (entry->getType() != ValueTypeTraits<T>::code)
            throw VexValueTypeException();
        return static_cast<VexValueEntry<T>*>(entry)->value;
    }
    template <typename T> const T& get() const
    {
        if (entry->getType() != ValueTypeTraits<T>::code)
            throw VexValueTypeException();
        return static_cast<const VexValueEntry<T>*>(entry)->value;
    }

    // Values of different types are never equal; they order by type code.
    bool operator==(const VexValue& other) const { return *entry == *other.entry; }
    bool operator!=(const VexValue& other) const { return !(*entry == *other.entry); }
    bool operator<(const VexValue& other) const { return *entry < *other.entry; }
    bool operator>(const VexValue& other) const { return *entry > *other.entry; }

    double toDouble() const { return entry->toDouble(); }
    void setFromDouble(double d) { entry->setFromDouble(d); }
    VexString toString() const { return entry->toString(); }
    void setFromString(const VexString& text) { entry->setFromString(text); }

    // Where the value came from in a description file ("@ LINE : n").
    VexString getLocation() const;
    void setLocation(const VexString& location);

    // The type code, then the value. The location never travels.
    virtual void write(VexStream& stream) const;
    // On any failure the value keeps its type, value and location.
    virtual void read(VexStream& stream);

protected:
    struct NoEntry
    {
    };
    explicit VexValue(NoEntry) { }
    virtual void releaseEntry();
    bool holdsInline() const { return static_cast<const void*>(entry) == static_cast<const void*>(inlineEntry); }

    template <typename T> void emplace(const T& v)
    {
        if constexpr (VexValueEntry<T>::isInline) {
            static_assert(sizeof(VexValueEntry<T>) <= sizeof(inlineEntry), "inline entry too small");
            entry = new (inlineEntry) VexValueEntry<T>(v);
        } else {
            entry = new VexValueEntry<T>(v);
        }
    }
    VexValueEntryBase* entry = nullptr;
    alignas(VexValueEntry<unsigned long long>) unsigned char inlineEntry[sizeof(VexValueEntry<unsigned long long>)];
    VexString* location = nullptr;
};

inline VexStream& operator<<(VexStream& s, const VexValue& v)
{
    v.write(s);
    return s;
}
inline VexStream& operator>>(VexStream& s, VexValue& v)
{
    v.read(s);
    return s;
}

// A value around an entry embedded in the object itself, so that wrapping a
// raw value allocates nothing, whatever its type.
template <typename T> class FastVexValue : public VexValue
{
public:
    explicit FastVexValue(const T& v)
        : VexValue(NoEntry {})
        , ownEntry(v)
    {
        entry = &ownEntry;
    }
    FastVexValue(const FastVexValue&) = delete;
    using VexValue::operator=;
    ~FastVexValue() override
    {
        if (entry == &ownEntry)
            entry = nullptr;
    }

protected:
    void releaseEntry() override
    {
        if (entry == &ownEntry)
            entry = nullptr;
        VexValue::releaseEntry();
    }

private:
    VexValueEntry<T> ownEntry;
};

} // namespace TQ2
