#pragma once

#include "values/GlobalAddress.h"
#include "values/VexString.h"
#include "values/VexValue.h"

#include <cstdint>

namespace TQ2 {

class AttributeBase;
class ObjectCallback;
class SVBase;
class StructureMember;
class VexObject;

// Whoever owns callbacks hears when an object that dies detaches one.
class ObjectCallbackOwner
{
public:
    virtual ~ObjectCallbackOwner() = default;
    virtual void callbackDestroyed(ObjectCallback* callback) = 0;
};

// Hears what happens to the object it is attached to and to the objects
// below it. The origin is the object that owns the SV or attribute.
class ObjectCallback
{
public:
    ObjectCallback() = default;
    ObjectCallback(const ObjectCallback&) = delete;
    ObjectCallback& operator=(const ObjectCallback&) = delete;
    // Detaches itself when still attached.
    virtual ~ObjectCallback();

    virtual void onSVChange(VexObject* origin, SVBase* sv, bool changed, const GlobalAddress& requester);
    // May replace the value about to be stored.
    virtual void validateSVChange(VexObject* origin, SVBase* sv, VexValue& value, const GlobalAddress& requester);
    virtual void onSVAttributeChange(
        VexObject* origin, SVBase* sv, std::uint16_t attribute, const GlobalAddress& requester);
    virtual void onAttributeChange(VexObject* origin, AttributeBase* attribute, const GlobalAddress& requester);
    virtual void onStructureBuild(VexObject* origin, StructureMember* member, bool begin);
    virtual void requestSensorRead(VexObject* origin, SVBase* sv);
    virtual bool isSvLocked(VexObject* origin, SVBase* sv, const GlobalAddress& requester);
    virtual void setEnabled(bool enabled);
    virtual ObjectCallbackOwner* getOwner() const { return nullptr; }
    virtual VexString getDescription() const { return "Callback"; }
    // A filtered callback hears value changes of one SV id of its own object.
    virtual bool isSvFiltered() const { return false; }
    virtual std::uint16_t getSvId() const { return 0; }
    virtual void onChildAdded(VexObject* parent, VexObject* child, bool flag);

    bool isEnabled() const { return m_enabled; }
    VexObject* getObject() const { return m_object; }
    bool hasObject() const { return m_object != nullptr; }
    void setObject(VexObject* object) { m_object = object; }
    void clearObject() { m_object = nullptr; }

private:
    VexObject* m_object = nullptr;
    bool m_enabled = true;
};

// The record under which an object files one attached callback; ordered by
// kind, then SV id.
class ObjectCallbackRef
{
public:
    explicit ObjectCallbackRef(ObjectCallback* callback)
        : m_callback(callback)
        , m_kind(callback->isSvFiltered() ? 1 : 0)
        , m_svId(callback->getSvId())
    { }
    // A search key.
    ObjectCallbackRef(std::int32_t kind, std::uint16_t svId)
        : m_kind(kind)
        , m_svId(svId)
    { }

    bool isSet() const { return m_callback != nullptr; }
    void clear() const { m_callback = nullptr; }
    ObjectCallback* getCallback() const { return m_callback; }
    std::int32_t getKind() const { return m_kind; }
    std::uint16_t getSvId() const { return m_svId; }
    bool matches(const ObjectCallbackRef& other) const { return m_kind == other.m_kind && m_svId == other.m_svId; }
    bool operator<(const ObjectCallbackRef& other) const
    {
        return m_kind != other.m_kind ? m_kind < other.m_kind : m_svId < other.m_svId;
    }

private:
    // Cleared while a walk runs; the record leaves when the walk has ended.
    mutable ObjectCallback* m_callback = nullptr;
    std::int32_t m_kind;
    std::uint16_t m_svId;
};

// Locks one SV, or all SVs, of its object against every requester but its
// holder: their sets store the current value.
template <typename Holder> class SVLock : public ObjectCallback
{
public:
    SVLock(std::uint16_t svId, bool allSvs, const Holder& holder)
        : m_svId(svId)
        , m_allSvs(allSvs)
        , m_holder(holder)
    { }

    void validateSVChange(VexObject* origin, SVBase* sv, VexValue& value, const GlobalAddress& requester) override;
    bool isSvLocked(VexObject* origin, SVBase* sv, const GlobalAddress& requester) override;

    std::uint16_t lockedSvId() const { return m_svId; }
    bool locksAllSvs() const { return m_allSvs; }

private:
    bool covers(VexObject* origin, SVBase* sv) const;

    std::uint16_t m_svId;
    bool m_allSvs;
    Holder m_holder;
};

} // namespace TQ2
