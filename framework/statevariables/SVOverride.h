#pragma once

#include "definitions/ISVDefinition.h"
#include "values/VexStreamFields.h"

#include <vector>

namespace TQ2 {

// A state variable's own range, default and labels, once it departs from
// its definition. Later changes of the definition no longer reach it.
template <typename T> class SVOverride
{
public:
    explicit SVOverride(const ISVDefinition<T>& definition)
        : m_min(definition.getMin())
        , m_max(definition.getMax())
        , m_default(definition.getDefault())
        , m_enumLabels(definition.getEnumLabels())
    { }
    virtual ~SVOverride() = default;

    virtual T getMin() const { return m_min; }
    virtual T getMax() const { return m_max; }
    virtual T getDefault() const { return m_default; }
    virtual std::vector<VexString>& getEnumLabels() { return m_enumLabels; }

    // Min, max and default; the labels are not part of the record.
    virtual void writeToStream(VexStream& stream) const
    {
        VexStreamFields fields(stream);
        writeToStream(fields);
    }
    virtual void readFromStream(VexStream& stream)
    {
        VexStreamFields fields(stream);
        readFromStream(fields);
    }
    // The same inside a state variable's record.
    void writeToStream(VexStreamFields& fields) const { fields << m_min << m_max << m_default; }
    void readFromStream(VexStreamFields& fields) { fields >> m_min >> m_max >> m_default; }

private:
    template <typename> friend class SV;

    T m_min;
    T m_max;
    T m_default;
    std::vector<VexString> m_enumLabels;
};

} // namespace TQ2
