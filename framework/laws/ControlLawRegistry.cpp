/*
 * Keeps two views of the same laws in step: the flat array answers lookups by id, and the ordered
 * map tells an id that holds a null law from one never stored. Names lead only to ids, so
 * replacing the law under an id changes what its names find. Nothing here locks, so a call that
 * changes the tables must not overlap with another call.
 */
#include "laws/ControlLawRegistry.h"

#include "laws/ControlLawBase.h"
#include "values/Exceptions.h"

#include <algorithm>
#include <iterator>
#include <map>

namespace TQ2 {

ControlLawBase* detail::lawsById[65536] = {};

namespace {

// Beside the flat table: which ids are present (an id may hold a null law),
// in the order they are deleted, and the names.
struct LawTables
{
    std::map<std::uint16_t, ControlLawBase*> present;
    std::map<std::string, std::uint16_t> idsByName;
};

LawTables& tables()
{
    static LawTables instance;
    return instance;
}

} // namespace

void setControlLaw(std::uint16_t classId, ControlLawBase* law)
{
    LawTables& t = tables();
    const auto it = t.present.find(classId);
    // The pointer comparison lets a law be stored again under its own id without being deleted
    // first. A law stored under two ids would be deleted twice by deleteControlLaws.
    if (it != t.present.end() && it->second != nullptr && it->second != law)
        delete it->second;
    t.present[classId] = law;
    detail::lawsById[classId] = law;
}

void registerControlLaw(std::uint16_t classId, ControlLawBase* law, const VexString& className)
{
    setControlLaw(classId, law);
    // A name already known moves to this id, and other names of this id stay.
    tables().idsByName[className] = classId;
}

ControlLawBase* detail::getControlLawWithoutLaw(std::uint16_t classId)
{
    if (tables().present.count(classId) == 0)
        throw BadSVTypeException(classId);
    return nullptr;
}

std::uint16_t getControlLawId(const VexString& className)
{
    const auto& names = tables().idsByName;
    const auto it = names.find(className);
    if (it == names.end())
        throw BadSVTypeException(className);
    return it->second;
}

ControlLawBase* getControlLawByName(const VexString& className)
{
    return getControlLaw(getControlLawId(className));
}

bool hasControlLaw(std::uint16_t classId)
{
    return tables().present.count(classId) != 0;
}

bool hasControlLawName(const VexString& className)
{
    return tables().idsByName.count(className) != 0;
}

void deleteControlLaws()
{
    LawTables& t = tables();
    // The tables still point at deleted laws during this loop, so a law's destructor must not look
    // laws up.
    for (auto& entry : t.present)
        delete entry.second;
    t.present.clear();
    std::fill(std::begin(detail::lawsById), std::end(detail::lawsById), nullptr);
    t.idsByName.clear();
}

} // namespace TQ2
