/*
 * Ends the climb of notifications in a test tree. Children's SV, attribute and structure events
 * are handed on to the callbacks registered on the root. Parameter changes, enabled changes and
 * tree changes are only noted in public fields for a test to read. A lock question is answered
 * here by asking the callbacks, and questions about the device, address or enclosing context get
 * an empty answer.
 */
#pragma once

#include "objects/VexObject.h"

#include <vector>

namespace FrameworkTest {

// The top of a test tree: its own parent, like a virtual device, it tells
// its callbacks of what climbs to it and ends the climb there.
class TestRoot : public TQ2::VexObject
{
public:
    explicit TestRoot(std::uint32_t id = 0)
        : TQ2::VexObject(id, 1, "Root")
    {
        // Being its own parent, the root can receive its own changes through the onChild methods.
        // Their test of origin against this keeps such changes from being notified from there.
        setParentPO(this);
    }

    bool isChildSvLocked(TQ2::VexObject* origin, TQ2::SVBase* sv, const TQ2::GlobalAddress& requester) override
    {
        // Lives until the return, so it covers the whole walk over the callback records.
        const CallbackLock lock(*this);
        bool locked = false;
        // Only set records of kind 0 and SV id 0 with an enabled callback are asked. After the
        // first true answer the || skips the remaining isSvLocked calls, and with no matching
        // record the SV counts as unlocked.
        for (const auto& record : getCallbacks())
            if (record.isSet() && record.getKind() == 0 && record.getSvId() == 0 && record.getCallback()->isEnabled())
                locked = locked || record.getCallback()->isSvLocked(origin, sv, requester);
        return locked;
    }
    void onChildSVChange(
        TQ2::VexObject* origin, TQ2::SVBase* sv, bool changed, const TQ2::GlobalAddress& requester) override
    {
        if (origin != this)
            notifySVChange(origin, sv, changed, requester);
    }
    void validateChildSVChange(
        TQ2::VexObject* origin, TQ2::SVBase* sv, TQ2::VexValue& value, const TQ2::GlobalAddress& requester) override
    {
        if (origin != this)
            notifyValidateSVChange(origin, sv, value, requester);
    }
    void onChildAttributeChange(TQ2::VexObject* origin, std::uint16_t, TQ2::AttributeBase* attribute,
        const TQ2::GlobalAddress& requester) override
    {
        if (origin != this)
            notifyAttributeChange(origin, attribute, requester);
    }
    void onChildSVAttributeChange(
        TQ2::VexObject* origin, TQ2::SVBase* sv, std::uint16_t attribute, const TQ2::GlobalAddress& requester) override
    {
        if (origin != this)
            notifySVAttributeChange(origin, sv, attribute, requester);
    }
    void onChildParameterChange(TQ2::VexObject* origin, std::uint32_t daId, std::uint32_t parameterId,
        const TQ2::DAParameterIndex&, TQ2::DAParameterBase*) override
    {
        // Kept without a check of the origin; the index and the parameter itself are dropped.
        parameterChanges.push_back({ origin, daId, parameterId });
    }
    void onChildStructureBuild(TQ2::VexObject* origin, TQ2::StructureMember* member, bool flag) override
    {
        if (origin != this)
            notifyStructureBuild(origin, member, flag);
    }
    void childCallbackEnabledChanged(TQ2::VexObject*, TQ2::ObjectCallback*, bool enabled) override
    {
        lastEnabledChange = enabled ? 1 : 0;
    }
    void callbackEnabledChanged(TQ2::ObjectCallback*, bool enabled) override { lastEnabledChange = enabled ? 1 : 0; }

    // A tree without a device: it ends the climbs for the device and the address.
    TQ2::Device* getDevice() override { return nullptr; }
    void getNetAddress(TQ2::NetObjectAddress& address) override { address = TQ2::NetObjectAddress(); }

    // Like a virtual device, no object encloses it.
    TQ2::ScriptVariableContext* getParentContext() override { return nullptr; }

    // The escaped literal prints two backslashes, so a root named Root gives \\Root.
    void printPath(std::ostream& out) override { out << "\\\\" << getName(); }
    void childIdChanged(std::uint32_t, std::uint32_t) override { ++treeChanges; }
    void childRenamed(const TQ2::VexString&, const TQ2::VexString&) override { ++treeChanges; }
    void objectAdded(TQ2::VexObject*) override { ++treeChanges; }
    void objectRemoved(TQ2::VexObject*) override { ++treeChanges; }

    // Stays -1 until a callback is switched, then holds 1 for enabled or 0 for disabled, from the
    // root or a child alike.
    int lastEnabledChange = -1;
    // One counter for four kinds of event: an addition followed by a rename gives 2.
    int treeChanges = 0;
    // Parameter changes that reached the root: origin, DA id, parameter id.
    struct ParameterChange
    {
        // A plain pointer that is not owned, so it is valid only while the origin lives.
        TQ2::VexObject* origin;
        std::uint32_t daId;
        std::uint32_t parameterId;
    };
    std::vector<ParameterChange> parameterChanges;
};

} // namespace FrameworkTest
