/*
 * Describes the parameters of a device abstraction and serves as their factory. The base keeps the
 * type-independent fields and lets callers stream a definition or create its parameter without
 * knowing the value type, while the template adds bounds and default. The two port templates
 * differ from a plain definition only in their constructors, which set a flag bit and the channel.
 */
#pragma once

#include "definitions/DAParameterFlags.h"
#include "values/NumericView.h"
#include "values/VexString.h"

#include <cstdint>

namespace TQ2 {

class DAParameterBase;
class VexStream;

// One parameter of a device-abstraction type: id, name, element grid and
// the flags of the parameters it creates.
class DAParameterDefinitionBase
{
public:
    // Gives a single-element definition, 1 by 1, with id, flags and channel 0, for readFromStream
    // to fill.
    DAParameterDefinitionBase() = default;
    DAParameterDefinitionBase(std::uint32_t id, const VexString& name, std::uint32_t flags, std::uint32_t width,
        std::uint32_t height, const VexString& widthProperty, const VexString& heightProperty);
    // Virtual so that a typed definition can be deleted through a base pointer.
    virtual ~DAParameterDefinitionBase() = default;

    // Owned by the caller.
    virtual DAParameterBase* createParameter() const = 0;
    virtual VexValueType getType() const = 0;
    // The common fields; the typed definition adds its bounds and default.
    virtual void writeToStream(VexStream& stream) const;
    // Replaces the common fields, the channel and any port bit in the flags included.
    virtual void readFromStream(VexStream& stream);

    std::uint32_t getId() const { return m_id; }
    VexString getName() const { return m_name; }
    std::uint32_t getWidth() const { return m_width; }
    std::uint32_t getHeight() const { return m_height; }
    std::uint32_t getFlags() const { return m_flags; }
    VexString getWidthProperty() const { return m_widthProperty; }
    VexString getHeightProperty() const { return m_heightProperty; }
    std::uint32_t getChannel() const { return m_channel; }

protected:
    // Meant for derived constructors, since the base constructor takes no channel.
    void setChannel(std::uint32_t channel) { m_channel = channel; }

private:
    VexString m_name;
    std::uint32_t m_id = 0;
    std::uint32_t m_width = 1;
    std::uint32_t m_height = 1;
    std::uint32_t m_flags = 0;
    VexString m_widthProperty;
    VexString m_heightProperty;
    std::uint32_t m_channel = 0;
};

template <typename T> class DAParameterDefinition : public DAParameterDefinitionBase
{
public:
    DAParameterDefinition() = default;
    DAParameterDefinition(std::uint32_t id, const VexString& name, std::uint32_t flags, const T& min, const T& max,
        const T& defaultValue, std::uint32_t width, std::uint32_t height, const VexString& widthProperty,
        const VexString& heightProperty);

    DAParameterBase* createParameter() const override;
    // Taken from the traits of T, so the reported type cannot disagree with the type of the
    // bounds.
    VexValueType getType() const override { return ValueTypeTraits<T>::code; }
    void writeToStream(VexStream& stream) const override;
    void readFromStream(VexStream& stream) override;

    const T& getMin() const { return m_min; }
    const T& getMax() const { return m_max; }
    const T& getDefault() const { return m_default; }

private:
    // The braces value-initialise, so a numeric T starts at 0 rather than indeterminate.
    T m_min {};
    T m_max {};
    T m_default {};
};

// A text parameter marking an input port of the device abstraction.
template <typename T> class DAInPortDefinition : public DAParameterDefinition<T>
{
public:
    // The port bit is OR-ed into the given flags, so the other bits survive. Flags and channel are
    // both streamed, so a plain DAParameterDefinition<T> that reads this port's data still creates
    // a parameter marked as an input port.
    DAInPortDefinition(std::uint32_t id, const VexString& name, std::uint32_t flags, std::uint32_t channel,
        const T& min, const T& max, const T& defaultValue, std::uint32_t width, std::uint32_t height,
        const VexString& widthProperty, const VexString& heightProperty)
        : DAParameterDefinition<T>(id, name, flags | DAParameterInputPort, min, max, defaultValue, width, height,
            widthProperty, heightProperty)
    {
        // The base class depends on T, so without this-> the compiler would not look for
        // setChannel there.
        this->setChannel(channel);
    }
};

// A text parameter marking an output port of the device abstraction.
template <typename T> class DAOutPortDefinition : public DAParameterDefinition<T>
{
public:
    // Built like the input port but with the output bit: flags of 0 become DAParameterOutputPort
    // alone. No bit is cleared, so an input bit in the given flags would remain set beside it.
    DAOutPortDefinition(std::uint32_t id, const VexString& name, std::uint32_t flags, std::uint32_t channel,
        const T& min, const T& max, const T& defaultValue, std::uint32_t width, std::uint32_t height,
        const VexString& widthProperty, const VexString& heightProperty)
        : DAParameterDefinition<T>(id, name, flags | DAParameterOutputPort, min, max, defaultValue, width, height,
            widthProperty, heightProperty)
    {
        this->setChannel(channel);
    }
};

} // namespace TQ2
