#pragma once

namespace Vorp {

// The write accessors of the models come in three plain kinds: store and
// notify (every call announces), store only (nothing announces), and
// compare first: an equal value changes nothing, a new one is stored and
// announced, with the value when the signal takes one. These are the last
// kind; they return whether the value changed.
template <class Owner, class T, class Value>
bool compareAndStore(Owner* owner, T& field, const T& value, void (Owner::*changed)(Value))
{
    if (field == value)
        return false;
    field = value;
    emit(owner->*changed)(field);
    return true;
}

template <class Owner, class T> bool compareAndStore(Owner* owner, T& field, const T& value, void (Owner::*changed)())
{
    if (field == value)
        return false;
    field = value;
    emit(owner->*changed)();
    return true;
}

} // namespace Vorp
