/*
 * Receives a signal's payload; the protected destructor prevents deletion through this interface.
 */
#pragma once

namespace Vexlink3 {

template <typename T> class ISignalObserver
{
public:
    virtual void OnSignal(T& payload) = 0;

protected:
    ~ISignalObserver() = default;
};

} // namespace Vexlink3
