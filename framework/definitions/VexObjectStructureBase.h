#pragma once

#include "values/Exceptions.h"
#include "values/LocalDAAddress.h"
#include "values/LocalObjectAddress.h"
#include "values/VexString.h"

#include <cstdint>
#include <map>

namespace TQ2 {

class AttributeBase;
class DeviceAbstraction;
class DeviceAbstractionFactory;
class SVBase;
class VexObject;
class VexObjectSettings;
class VexStream;

// What the object model asks of a class structure: building an object's
// members, naming its SVs and the stream forms of SVs, attributes and the
// structure itself. Objects hold their structure through it, so tests can
// stand in for the class structure.
class VexObjectStructureBase
{
public:
    virtual ~VexObjectStructureBase() = default;

    // A deep copy, not bound to any object.
    virtual VexObjectStructureBase* cloneInterface() const = 0;
    // Existing DAs are reused instead of created.
    virtual void instantiate(VexObject* object, DeviceAbstractionFactory* factory, const LocalObjectAddress& address,
        VexObjectSettings* settings, std::map<LocalDAAddress, DeviceAbstraction*>* existing)
        = 0;
    // Leaves out unchanged when the structure keeps no name lookup.
    virtual void getSvName(std::uint16_t svId, VexString& out) = 0;
    // BadSVException when the name is not one of the structure's.
    virtual std::uint16_t getSvIdByName(const VexString& name) = 0;
    virtual bool hasSvName(const VexString& name) = 0;
    virtual void writeSv(VexStream& stream, SVBase* sv) = 0;
    virtual SVBase* readSv(VexStream& stream) = 0;
    virtual void writeAttribute(VexStream& stream, AttributeBase* attribute) = 0;
    virtual AttributeBase* readAttribute(VexStream& stream) = 0;
    virtual void writeStructure(VexStream& stream) = 0;
    virtual void readStructure(VexStream& stream, VexObject* object) = 0;

    VexObject* getParentPO() const
    {
        if (m_object == nullptr)
            throw ParentPoNotSetException();
        return m_object;
    }

protected:
    void bindTo(VexObject* object) { m_object = object; }
    // None until bound.
    VexObject* getBoundObject() const { return m_object; }

private:
    VexObject* m_object = nullptr;
};

} // namespace TQ2
