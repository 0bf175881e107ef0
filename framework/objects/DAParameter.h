#pragma once

#include "definitions/DAParameterFlags.h"
#include "values/DAParameterIndex.h"
#include "values/NumericView.h"
#include "values/VexString.h"
#include "values/VexValue.h"

#include <cstdint>
#include <vector>

namespace TQ2 {

class DAParameterListener;
class VexStream;

// One control of a device abstraction: a grid of elements of one value type,
// with one flag per element (set since last cleared, or for a sensor: a read
// is requested) and the listeners told after every set.
class DAParameterBase
{
public:
    // Element grids above this many elements are refused.
    static constexpr std::uint64_t maxElements = 16u * 1024u * 1024u;

    DAParameterBase() = default;
    DAParameterBase(std::uint32_t id, const VexString& name, std::uint32_t flags, std::uint32_t portType,
        std::uint32_t width, std::uint32_t height, const VexString& widthProperty, const VexString& heightProperty);
    DAParameterBase(const DAParameterBase&) = delete;
    DAParameterBase& operator=(const DAParameterBase&) = delete;
    virtual ~DAParameterBase() = default;

    virtual void setDimensions(std::uint32_t width, std::uint32_t height) = 0;
    virtual bool setValueFromDouble(double value, const DAParameterIndex& index) = 0;
    virtual double getValueAsDouble(const DAParameterIndex& index) const = 0;
    virtual bool setValueFromString(const VexString& text, const DAParameterIndex& index) = 0;
    virtual VexString getValueAsString(const DAParameterIndex& index) const = 0;
    virtual VexValue getValue(const DAParameterIndex& index) const = 0;
    virtual bool setValue(const VexValue& value, const DAParameterIndex& index) = 0;
    virtual VexValueType getTypeId() const = 0;
    // The common fields; the typed parameter adds its own after them.
    virtual void writeToStream(VexStream& stream) const = 0;
    virtual void readFromStream(VexStream& stream) = 0;
    virtual void writeValueToStream(VexStream& stream, const DAParameterIndex& index) const = 0;
    virtual void readValueFromStream(VexStream& stream, const DAParameterIndex& index) = 0;

    std::uint32_t getId() const { return m_id; }
    const VexString& getName() const { return m_name; }
    std::uint32_t getWidth() const { return m_width; }
    std::uint32_t getHeight() const { return m_height; }
    std::uint32_t getElementCount() const { return m_elementCount; }
    std::uint32_t getFlags() const { return m_flags; }
    std::uint32_t getPortType() const { return m_portType; }
    const VexString& getWidthProperty() const { return m_widthProperty; }
    const VexString& getHeightProperty() const { return m_heightProperty; }
    bool isSensor() const { return (m_flags & DAParameterSensor) != 0; }
    bool hasTestFlag() const { return (m_flags & DAParameterTest) != 0; }
    bool refreshesAlways() const { return (m_flags & DAParameterLock) != 0; }
    bool isUnreported() const { return (m_flags & DAParameterUnreported) != 0; }
    bool isInputPort() const { return (m_flags & DAParameterInputPort) != 0; }
    bool isOutputPort() const { return (m_flags & DAParameterOutputPort) != 0; }

    // y × width + x, in 64 bits so that no far index wraps onto an element.
    std::uint64_t getElementIndex(const DAParameterIndex& index) const
    {
        return std::uint64_t(index.y) * m_width + index.x;
    }
    bool isElementChanged(const DAParameterIndex& index, bool clear);
    void setElementChanged(const DAParameterIndex& index);
    void clearElementChanged(const DAParameterIndex& index);

    // A listener registered again moves to the end.
    void addListener(DAParameterListener* listener);
    void removeListener(DAParameterListener* listener);
    void notifyListeners(const DAParameterIndex& index, bool changed);

protected:
    // The common record as read, checked before anything is replaced.
    struct CommonRecord
    {
        VexString name;
        std::uint32_t id = 0;
        std::uint32_t elementCount = 1;
        std::uint32_t width = 1;
        std::uint32_t height = 1;
        std::vector<bool> elementFlags;
        std::uint32_t flags = 0;
        VexString widthProperty;
        VexString heightProperty;
        std::uint32_t portType = 0;
    };
    static CommonRecord readCommonRecord(VexStream& stream);
    void adoptCommonRecord(CommonRecord&& record);
    // Refuses a shape that is empty, too large or does not hold elementCount elements.
    static void checkShape(std::uint32_t id, std::uint64_t width, std::uint64_t height);
    void resizeElementFlags(std::uint32_t count) { m_elementFlags.resize(count, false); }

    VexString m_name;
    std::uint32_t m_id = 0;
    std::uint32_t m_elementCount = 1;
    std::uint32_t m_width = 1;
    std::uint32_t m_height = 1;
    std::vector<bool> m_elementFlags = std::vector<bool>(1, false);
    std::uint32_t m_flags = 0;
    VexString m_widthProperty;
    VexString m_heightProperty;
    std::uint32_t m_portType = 0;
    std::vector<DAParameterListener*> m_listeners;
};

// The typed part: bounds, default and the elements of one value type. Types
// with a range are clamped into [min, max] by every set, lower bound first.
template <typename T> class DAParameter : public DAParameterBase
{
public:
    // Holds T's zero or empty value until read from a stream.
    DAParameter();
    DAParameter(std::uint32_t id, const VexString& name, std::uint32_t flags, std::uint32_t portType, const T& min,
        const T& max, const T& defaultValue, std::uint32_t width, std::uint32_t height, const VexString& widthProperty,
        const VexString& heightProperty);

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

    // The one place an element is written; reports whether it changed.
    bool setValue(const T& value, const DAParameterIndex& index);
    T getTypedValue(const DAParameterIndex& index) const { return m_values[checkedIndex(index)]; }

    const T& getMin() const { return m_min; }
    const T& getMax() const { return m_max; }
    const T& getDefault() const { return m_default; }

private:
    std::size_t checkedIndex(const DAParameterIndex& index) const;

    T m_min {};
    T m_max {};
    T m_default {};
    std::vector<T> m_values;
};

} // namespace TQ2
