#pragma once

#include "definitions/DAParameterIndex.h"
#include "values/NumericView.h"
#include "values/VexString.h"
#include "values/VexValue.h"

#include <cstdint>
#include <vector>

namespace TQ2 {

class VexStream;

// One control of a device abstraction: a grid of elements of one value type.
class DAParameterBase
{
public:
    virtual ~DAParameterBase() = default;

    virtual void setDimensions(std::uint32_t width, std::uint32_t height) = 0;
    virtual bool setValueFromDouble(double value, const DAParameterIndex& index) = 0;
    virtual double getValueAsDouble(const DAParameterIndex& index) const = 0;
    virtual bool setValueFromString(const VexString& text, const DAParameterIndex& index) = 0;
    virtual VexString getValueAsString(const DAParameterIndex& index) const = 0;
    virtual VexValue getValue(const DAParameterIndex& index) const = 0;
    virtual bool setValue(const VexValue& value, const DAParameterIndex& index) = 0;
    virtual VexValueType getTypeId() const = 0;
    virtual void writeToStream(VexStream& stream) const = 0;
    virtual void readFromStream(VexStream& stream) = 0;
    virtual void writeValueToStream(VexStream& stream, const DAParameterIndex& index) const = 0;
    virtual void readValueFromStream(VexStream& stream, const DAParameterIndex& index) = 0;

    bool isSensor() const { return (m_flags & 0x01) != 0; }
    std::uint32_t getId() const { return m_id; }
    const VexString& getName() const { return m_name; }
    std::uint32_t getFlags() const { return m_flags; }
    std::uint32_t getWidth() const { return m_width; }
    std::uint32_t getHeight() const { return m_height; }

protected:
    std::uint32_t m_id = 0;
    VexString m_name;
    std::uint32_t m_flags = 0;
    std::uint32_t m_channel = 0;
    std::uint32_t m_width = 1;
    std::uint32_t m_height = 1;
    VexString m_widthProperty;
    VexString m_heightProperty;
};

template <typename T> class DAParameter : public DAParameterBase
{
public:
    void setDimensions(std::uint32_t width, std::uint32_t height) override;
    bool setValueFromDouble(double value, const DAParameterIndex& index) override;
    double getValueAsDouble(const DAParameterIndex& index) const override;
    bool setValueFromString(const VexString& text, const DAParameterIndex& index) override;
    VexString getValueAsString(const DAParameterIndex& index) const override;
    VexValue getValue(const DAParameterIndex& index) const override;
    bool setValue(const VexValue& value, const DAParameterIndex& index) override;
    VexValueType getTypeId() const override { return ValueTypeTraits<T>::code; }
    void writeToStream(VexStream& stream) const override;
    void readFromStream(VexStream& stream) override;
    void writeValueToStream(VexStream& stream, const DAParameterIndex& index) const override;
    void readValueFromStream(VexStream& stream, const DAParameterIndex& index) override;
    bool setValue(const T& value, const DAParameterIndex& index);
    T getTypedValue(const DAParameterIndex& index) const;

private:
    T m_min {};
    T m_max {};
    T m_default {};
    std::vector<T> m_values;
};

} // namespace TQ2
