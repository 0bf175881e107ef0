#pragma once

#include "laws/ControlLaw.h"

namespace TQ2 {

// The distance sound travels in a delay time; raw unit 10 microseconds.
class vqmFeetControlLaw : public ControlLaw<float>
{
public:
    vqmFeetControlLaw()
        : ControlLaw<float>(unitsFeet, 0, 10000)
    {
        m_displayScale = 0.01127; // 1127 feet per second
    }
};

class vqmMetresControlLaw : public ControlLaw<float>
{
public:
    vqmMetresControlLaw()
        : ControlLaw<float>(unitsMetres, 0, 10000)
    {
        m_displayScale = 0.00343; // 343 metres per second
    }
};

} // namespace TQ2
