#include "laws/ControlLawRegistry.h"

#include "laws/ControlLawBase.h"
#include "values/Exceptions.h"

#include <array>
#include <map>

namespace TQ2 {

namespace {

// Lookups by id happen on every conversion of every state variable: a flat
// table answers them in one step; the ordered map keeps which ids are present
// (an id may hold a null law) and the deletion order.
struct LawTables
{
    std::array<ControlLawBase*, 65536> byId {};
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
    if (it != t.present.end() && it->second != nullptr && it->second != law)
        delete it->second;
    t.present[classId] = law;
    t.byId[classId] = law;
}

void registerControlLaw(std::uint16_t classId, ControlLawBase* law, const VexString& className)
{
    setControlLaw(classId, law);
    tables().idsByName[className] = classId;
}

ControlLawBase* getControlLaw(std::uint16_t classId)
{
    LawTables& t = tables();
    if (ControlLawBase* law = t.byId[classId])
        return law;
    if (t.present.count(classId) == 0)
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
    for (auto& entry : t.present)
        delete entry.second;
    t.present.clear();
    t.byId.fill(nullptr);
    t.idsByName.clear();
}

} // namespace TQ2
