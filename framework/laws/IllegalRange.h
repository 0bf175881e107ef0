#pragma once

#include "laws/ControlLaw.h"

namespace TQ2 {

// Moves values out of the open interval (lo, hi): mode 0 to lo, 1 to hi, 2 to
// the nearer end (a tie goes to hi); any other mode leaves them.
template <typename T> class IllegalRange : public ControlLaw<T>::Validator
{
public:
    IllegalRange(const T& lo, const T& hi, int mode)
        : m_lo(lo)
        , m_hi(hi)
        , m_mode(mode)
    { }

    bool test(const ControlLaw<T>&, const T&, const T&, bool, bool, T& value) const override
    {
        const T old = value;
        if (m_lo < value && value < m_hi) {
            if (m_mode == 0)
                value = m_lo;
            else if (m_mode == 1)
                value = m_hi;
            else if (m_mode == 2)
                value = (m_hi - value) > (value - m_lo) ? m_lo : m_hi;
        }
        return !(value == old);
    }

private:
    T m_lo;
    T m_hi;
    int m_mode;
};

} // namespace TQ2
