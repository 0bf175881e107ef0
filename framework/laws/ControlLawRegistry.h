#pragma once

#include "values/VexString.h"

#include <cstdint>

namespace TQ2 {

class ControlLawBase;

// The process-wide laws by state-variable class id and class name. The
// registry owns every law stored in it.

// Stores the law under the id (deleting an earlier one), then maps the name.
void registerControlLaw(std::uint16_t classId, ControlLawBase* law, const VexString& className);
void setControlLaw(std::uint16_t classId, ControlLawBase* law);
namespace detail {
// Every conversion of every state variable looks its law up by id: a flat
// table, constant-initialised, answers in one step.
extern ControlLawBase* lawsById[65536];
ControlLawBase* getControlLawWithoutLaw(std::uint16_t classId);
} // namespace detail

// BadSVTypeException ("SV type missmatch. SV id = n") for an unknown id.
inline ControlLawBase* getControlLaw(std::uint16_t classId)
{
    if (ControlLawBase* law = detail::lawsById[classId])
        return law;
    return detail::getControlLawWithoutLaw(classId);
}
// BadSVTypeException ("SV type missmatch. SV className = name") for an
// unknown name.
std::uint16_t getControlLawId(const VexString& className);
ControlLawBase* getControlLawByName(const VexString& className);
bool hasControlLaw(std::uint16_t classId);
bool hasControlLawName(const VexString& className);
// Deletes every law in ascending id order, then empties both tables.
void deleteControlLaws();

} // namespace TQ2
