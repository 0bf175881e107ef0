#pragma once

#include "values/VexString.h"

#include <cstdint>

namespace TQ2 {

class VexObject;
class VexObjectStructure;

// Makes the processing objects of classes of a special kind (scripted ones),
// filed in the class registry under each class id it serves.
class VexObjectFactory
{
public:
    // The registry deletes the factory when it clears its classes only when
    // the flag is set.
    explicit VexObjectFactory(bool ownedByRegistry)
        : m_ownedByRegistry(ownedByRegistry)
    { }
    VexObjectFactory(const VexObjectFactory&) = delete;
    VexObjectFactory& operator=(const VexObjectFactory&) = delete;
    virtual ~VexObjectFactory() = default;

    virtual VexObject* createObject(
        std::uint32_t objectId, std::uint16_t classId, const VexString& name, const VexObjectStructure& structure)
        = 0;
    // An empty object of the class, to be read from a stream.
    virtual VexObject* createObject(std::uint16_t classId) = 0;
    virtual VexObjectStructure* createStructure() = 0;

    bool isOwnedByRegistry() const { return m_ownedByRegistry; }

private:
    bool m_ownedByRegistry;
};

} // namespace TQ2
