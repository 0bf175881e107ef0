#pragma once

#include "objects/DALayoutElement.h"
#include <vector>

#include <cstdint>

namespace TQ2 {

class VexStream;

// The signal-flow layout of an object: elements in order.
class DALayout
{
public:
    void addElement(const DALayoutElement& element);
    const std::vector<DALayoutElement>& getElements() const;
    void writeToStream(VexStream& stream) const;
    void readFromStream(VexStream& stream);
};

} // namespace TQ2
