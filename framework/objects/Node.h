#pragma once

#include "statevariables/Scene.h"
#include "values/GlobalAddress.h"
#include "values/VexString.h"

#include <cstdint>

namespace TQ2 {

class Device;
class VD;
class VenueTable;
class VexObjectSettings;

// The virtual devices of one device by id and name, its venue table and its scenes.
class Node
{
public:
    virtual ~Node() = default;
    virtual VexString getTypeName() const;
    virtual Device& getDevice() const;
    virtual VD* getVD(std::uint8_t vdId, const GlobalAddress& requester);
    virtual VD* getNodeVD();
    virtual void addVD(VD* vd);
    virtual void removeVD(std::uint8_t vdId);
    virtual void rebuildVDs();
    virtual void resetVDs();
    virtual void visitSVs(Scene& scene);
    virtual void recallScene(const Scene& scene, const GlobalAddress& requester);
    virtual void storeScene(Scene& scene);
    virtual VenueTable& getVenueTable();
    virtual void createNodeVD(VexObjectSettings* settings);
};

} // namespace TQ2
