/*
 * Checks how events travel from an object up through its ancestors to the callbacks attached along
 * the way. A fixture builds a chain of four objects with state variables, and recorders append
 * what they hear to one shared log, so a single comparison covers both who was told and in which
 * order. Hooks in the recorders change the callback list, or throw, in the middle of such a walk.
 * Further tests cover locks, which are attached as callbacks too, and the destruction of either
 * the object or the callback.
 */
#include "FakeSVDefinition.h"
#include "TestRoot.h"
#include "objects/ObjectCallback.h"
#include "statevariables/SV.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace TQ2;
using FrameworkTest::TestRoot;

namespace {

// Logs what it hears as "name:event:origin id:sv id".
class Recorder : public ObjectCallback
{
public:
    // The log is kept by reference and shared between recorders, so it must outlive them. With the
    // default arguments a recorder is not tied to one SV.
    Recorder(std::string name, std::vector<std::string>& log, std::uint16_t svId = 0, bool filtered = false)
        : m_name(std::move(name))
        , m_log(log)
        , m_svId(svId)
        , m_filtered(filtered)
    { }
    void onSVChange(VexObject* origin, SVBase* sv, bool changed, const GlobalAddress&) override
    {
        m_log.push_back(m_name + ":change:" + std::to_string(origin->getId()) + ":" + std::to_string(sv->getId())
            + (changed ? "" : ":same"));
        // The hook runs after the entry is logged, so a recorder that detaches itself or throws
        // has still left its trace.
        if (onChange)
            onChange();
    }
    void onAttributeChange(VexObject* origin, AttributeBase*, const GlobalAddress&) override
    {
        m_log.push_back(m_name + ":attribute:" + std::to_string(origin->getId()));
    }
    void onStructureBuild(VexObject* origin, StructureMember*, bool begin) override
    {
        m_log.push_back(m_name + ":structure:" + std::to_string(origin->getId()) + (begin ? ":begin" : ":end"));
    }
    void onChildAdded(VexObject*, VexObject* child, bool) override
    {
        m_log.push_back(m_name + ":child:" + std::to_string(child->getId()));
    }
    bool isSvFiltered() const override { return m_filtered; }
    std::uint16_t getSvId() const override { return m_svId; }
    ObjectCallbackOwner* getOwner() const override { return owner; }

    std::function<void()> onChange;
    ObjectCallbackOwner* owner = nullptr;

private:
    std::string m_name;
    std::vector<std::string>& m_log;
    std::uint16_t m_svId;
    bool m_filtered;
};

class Owner : public ObjectCallbackOwner
{
public:
    // Stores the pointer for comparison only and does not take ownership of the callback.
    void callbackDestroyed(ObjectCallback* callback) override { destroyed.push_back(callback); }
    std::vector<ObjectCallback*> destroyed;
};

// root (0) → a (10) → b (20) → c (30); each of a and c holds SVs 5 and 6.
class Callbacks : public testing::Test
{
protected:
    Callbacks()
    {
        a = new VexObject(10, 100, "A");
        b = new VexObject(20, 100, "B");
        c = new VexObject(30, 100, "C");
        root.addChild(a);
        a->addChild(b);
        b->addChild(c);
        definition.max = 100;
        // A definition names its owning object, so a and c cannot share one; SVs 5 and 6 of the
        // same object can.
        for (VexObject* object : { a, c }) {
            auto* definitionFor = object == a ? &definitionA : &definitionC;
            definitionFor->owner = object;
            definitionFor->max = 100;
            definitionFor->flags = 0;
            object->addSv(new SV<short>(*definitionFor, 5));
            object->addSv(new SV<short>(*definitionFor, 6));
        }
        definitionSensor.owner = c;
        definitionSensor.max = 100;
        // The sensor flag is what sets SV 7 apart from the others: its changes are not reported to
        // the plain recorders above it.
        definitionSensor.flags = SVFlagSensor;
        c->addSv(new SV<short>(definitionSensor, 7));
    }

    void set(VexObject* object, std::uint16_t svId, short value)
    {
        // The SV must exist and hold a short, since the result of the cast is used directly.
        dynamic_cast<SV<short>*>(object->getSV(svId, requester))->setValue(value, requester, true);
    }

    TestRoot root;
    VexObject* a;
    VexObject* b;
    VexObject* c;
    FakeDefinition<short> definition;
    FakeDefinition<short> definitionA;
    FakeDefinition<short> definitionC;
    FakeDefinition<short> definitionSensor;
    InternalAddress requester;
    std::vector<std::string> log;
};

} // namespace

TEST_F(Callbacks, FilteringAndClimbing)
{
    Recorder filtered("f5", log, 5, true);
    Recorder unfiltered("a", log);
    Recorder atRoot("root", log);
    // Has an SV id but is not marked as filtered. It ends up hearing nothing, not even changes of
    // SV 5.
    Recorder keyedButUnfiltered("k5", log, 5, false);
    a->addCallback(&filtered);
    a->addCallback(&unfiltered);
    root.addCallback(&atRoot);
    a->addCallback(&keyedButUnfiltered);
    set(a, 5, 1);
    set(a, 6, 2);
    set(c, 5, 3);
    set(c, 7, 4);
    set(c, 7, 4);
    // Unfiltered callbacks come before filtered ones on the same object, although f5 was attached
    // first. f5 hears SV 5 of a but not SV 5 of c, so a filtered callback does not receive events
    // climbing from below, while "a" and "root" do. The two sensor changes leave no entry.
    EXPECT_EQ(log,
        (std::vector<std::string> { "a:change:10:5", "f5:change:10:5", "root:change:10:5", "a:change:10:6",
            "root:change:10:6", "a:change:30:5", "root:change:30:5" }));
}

TEST_F(Callbacks, AttachAndDetachDuringAWalk)
{
    Recorder first("first", log);
    Recorder late("late", log);
    Recorder self("self", log);
    first.onChange = [&] {
        // The hook runs again in the second walk, when late is already attached; adding it twice
        // would throw.
        if (!late.hasObject())
            a->addCallback(&late);
    };
    self.onChange = [&] { a->removeCallback(&self); };
    a->addCallback(&first);
    a->addCallback(&self);
    set(a, 5, 1);
    // An addition made during a walk waits until the walk is over, so late is absent here. self is
    // removed from within its own call, which must not disturb the walk.
    EXPECT_EQ(log, (std::vector<std::string> { "first:change:10:5", "self:change:10:5" }));
    log.clear();
    set(a, 5, 1);
    // Setting 1 over 1 still notifies, with the changed flag false, hence ":same".
    EXPECT_EQ(log, (std::vector<std::string> { "first:change:10:5:same", "late:change:10:5:same" }));
    EXPECT_EQ(a->getCallbacks().size(), 2u);
    // Removed, it names no object and may be attached again.
    EXPECT_FALSE(self.hasObject());
    a->addCallback(&self);
    // self belongs to a by now, and a callback can be attached to one object at a time.
    EXPECT_THROW(c->addCallback(&self), TQ2Exception);
    try {
        a->addCallback(&first);
    } catch (const TQ2Exception& e) {
        EXPECT_STREQ(e.what(), "Callback already part of a VexObject");
    }
}

TEST_F(Callbacks, ThrowingCallbackLeavesTheDepthBalanced)
{
    Recorder thrower("thrower", log);
    Recorder late("late", log);
    // Throws with an addition still pending. If the walk did not count itself as finished on the
    // way out, late would never be attached.
    thrower.onChange = [&] {
        a->addCallback(&late);
        throw TQ2Exception("callback failed");
    };
    a->addCallback(&thrower);
    EXPECT_THROW(set(a, 5, 1), TQ2Exception);
    // The pending addition took effect when the walk ended.
    EXPECT_EQ(a->getCallbacks().size(), 2u);
    // Without its hook the recorder neither throws nor adds late a second time in the next walk.
    thrower.onChange = nullptr;
    log.clear();
    set(a, 5, 2);
    EXPECT_EQ(log, (std::vector<std::string> { "thrower:change:10:5", "late:change:10:5" }));
}

TEST_F(Callbacks, EnableAttributesAndChildren)
{
    Recorder atRoot("root", log);
    root.addCallback(&atRoot);
    atRoot.setEnabled(false);
    EXPECT_EQ(root.lastEnabledChange, 0);
    set(a, 5, 1);
    EXPECT_TRUE(log.empty());
    atRoot.setEnabled(true);
    Recorder atC("c", log);
    c->addCallback(&atC);
    c->addChild(new VexObject(40, 100, "D"));
    // The root recorder is enabled again, yet only c's own recorder reports: a new child is
    // announced at its direct parent and does not climb.
    EXPECT_EQ(log, (std::vector<std::string> { "c:child:40" }));
}

TEST_F(Callbacks, StructureBuildingClimbsToTheRoot)
{
    // The filter on SV 5 concerns SV changes only, so this recorder still hears structure events
    // from below.
    Recorder atA("a", log, 5, true);
    Recorder atC("c", log);
    Recorder atRoot("root", log);
    a->addCallback(&atA);
    c->addCallback(&atC);
    root.addCallback(&atRoot);
    c->onStructureBuild(nullptr, true);
    b->onStructureBuild(nullptr, false);
    root.onStructureBuild(nullptr, true);
    // A walk starts at the origin and goes up: c's event passes c, a and the root, b's event
    // misses c, and the root's own event reaches the root alone.
    EXPECT_EQ(log,
        (std::vector<std::string> { "c:structure:30:begin", "a:structure:30:begin", "root:structure:30:begin",
            "a:structure:20:end", "root:structure:20:end", "root:structure:0:begin" }));
}

TEST_F(Callbacks, LocksOfOtherRequesters)
{
    const NetObjectAddress holder(1, 0, 99);
    const NetObjectAddress other(2, 0, 99);
    const InternalAddress ownRights;
    root.setEnableCheck(true);
    // The holder and the other requester work under the same rights, so the lock is what tells
    // them apart.
    a->getObjectRights().setSessionRights(Session(0), RightAll);
    SVLock<NetObjectAddress> lock(5, false, holder);
    a->addCallback(&lock);
    auto* sv = dynamic_cast<SV<short>*>(a->getSV(5, requester));
    // The write is dropped without an exception, and the value stays 0. The same write by the
    // holder goes through.
    sv->setValue(40, other, true);
    EXPECT_EQ(sv->getValue(requester, false), 0);
    EXPECT_TRUE(a->isSvLocked(sv, other));
    EXPECT_FALSE(a->isSvLocked(sv, holder));
    sv->setValue(40, holder, true);
    EXPECT_EQ(sv->getValue(requester, false), 40);
}

TEST_F(Callbacks, DeathOfEitherSide)
{
    // Declared before the callback that points to it, so that it is destroyed after it.
    Owner owner;
    auto callback = std::make_unique<Recorder>("c", log);
    callback->owner = &owner;
    {
        auto object = std::make_unique<VexObject>(50, 100, "Alone");
        object->addCallback(callback.get());
    }
    // The dying object detaches the callback and tells its owner but does not delete it; the
    // unique_ptr still holds it.
    EXPECT_EQ(owner.destroyed, (std::vector<ObjectCallback*> { callback.get() }));
    EXPECT_FALSE(callback->hasObject());

    auto removed = std::make_unique<Recorder>("r", log);
    a->addCallback(removed.get());
    a->removeCallback(removed.get());
    // Neither recorder has an owner. The first is destroyed after removal, the second while still
    // attached, in which case its destruction has to take it off a's list.
    removed.reset();
    auto attached = std::make_unique<Recorder>("x", log);
    a->addCallback(attached.get());
    attached.reset();
    EXPECT_TRUE(a->getCallbacks().empty());
}
