/*
 * Hosts a mixer channel page offscreen and stands in for the two objects it talks to, a mixer
 * model and a channel. The constructor fills the model, builds the channel from the QML text and
 * publishes both as context properties, after which a test calls load with its page. Page input
 * then goes through the channel's setters, which record the call and, for most values, store it
 * where the page's bindings or signal handlers see it. Tests fire timers by hand with trigger and
 * read the record with takeCalls, which also empties it.
 */
#pragma once

#include "QmlScene.h"
#include "SceneInput.h"

#include <QtQml/QQmlComponent>
#include <QtQml/QQmlProperty>
#include <QtQml/QQmlPropertyMap>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QSignalSpy>
#include <QtTest/qtesttouch.h>

#include <gtest/gtest.h>

#include <memory>

namespace QuillonAppTest {

// A mixer channel as the equaliser and dynamics pages use it: its setters
// record the call and echo the value the way the mixer does, as a report
// from the device; "calls" lists the recorded calls as "name(arguments)".
inline const char fakeChannelQml[] = R"qml(import QtQuick 2.15
QtObject {
    id: fakeChannel
    property var calls: []
    property QtObject eqPreset: QtObject {
        function savePreset(name) { fakeChannel.record("eqPreset.savePreset", [name]); return "" }
        function presetList() { fakeChannel.record("eqPreset.presetList", []) }
    }
    property QtObject dynPreset: QtObject {
        function savePreset(name) { fakeChannel.record("dynPreset.savePreset", [name]); return "" }
        function presetList() { fakeChannel.record("dynPreset.presetList", []) }
    }
    property var eq: [
        { "freq": 0.20, "gain": 0.70, "q": 0.30 }, { "freq": 0.40, "gain": 0.30, "q": 0.40 },
        { "freq": 0.60, "gain": 0.60, "q": 0.50 }, { "freq": 0.80, "gain": 0.45, "q": 0.60 },
        { "freq": 0.10, "gain": 0.50, "q": 0.50 }, { "freq": 0.90, "gain": 0.50, "q": 0.50 } ]
    property var ds: ({ "freq": 0.5, "threshold": 0.5, "ratio": 0.5 })
    property bool eqBypass: false
    property bool dsEnabled: false
    property bool dynBypass: false
    property bool dynSoftKnee: false
    property real dynThreshold: 0.4
    property real dynRatio: 0.5
    property real dynGain: 0.5
    property real dynAttack: 0.5
    property real dynRelease: 0.5
    property real gateThreshold: 0
    property real dynInMeter: 0.5
    property real dynOutMeter: 0.5
    property real dynCompMeter: 0.5

    signal eqValueChanged(int band, string param, real val, bool fromDevice)
    signal dsValueChanged(string param, real val, bool fromDevice)

    function record(name, args) {
        var text = []
        for (var i = 0; i < args.length; ++i)
            text.push(typeof args[i] === "number" ? Number(args[i].toFixed(4)) : args[i])
        calls.push(name + "(" + text.join(",") + ")")
    }
    function eqParams(band, name) { return eq[band][name] }
    function eqFreq(band) { return eq[band].freq }
    function eqGain(band) { return eq[band].gain }
    function eqQ(band) { return eq[band].q }
    function setEq(band, param, val) { eq[band][param] = val; eqValueChanged(band, param, val, true) }
    function setEqFreq(band, val, fromDevice) { record("setEqFreq", [band, val, fromDevice]); setEq(band, "freq", val) }
    function setEqGain(band, val, fromDevice) { record("setEqGain", [band, val, fromDevice]); setEq(band, "gain", val) }
    function setEqQ(band, val, fromDevice) { record("setEqQ", [band, val, fromDevice]); setEq(band, "q", val) }
    function dsFreq() { return ds.freq }
    function dsThreshold() { return ds.threshold }
    function dsRatio() { return ds.ratio }
    function setDS(param, val) { ds[param] = val; dsValueChanged(param, val, true) }
    function setDSFreq(val) { record("setDSFreq", [val]); setDS("freq", val) }
    function setDSThreshold(val) { record("setDSThreshold", [val]); setDS("threshold", val) }
    function setDSRatio(val) { record("setDSRatio", [val]); setDS("ratio", val) }
    function setDSEnabled(val) { record("setDSEnabled", [val]); dsEnabled = val }
    function resetEq() { record("resetEq", []) }
    function setDynThreshold(val) { record("setDynThreshold", [val]); dynThreshold = val }
    function setDynRatio(val) { record("setDynRatio", [val]); dynRatio = val }
    function setDynSoftKnee(val) { record("setDynSoftKnee", [val]); dynSoftKnee = val }
    function setDynGain(val) { record("setDynGain", [val]); dynGain = val }
    function setDynAttack(val) { record("setDynAttack", [val]); dynAttack = val }
    function setDynRelease(val) { record("setDynRelease", [val]); dynRelease = val }
    function setGateThreshold(val) { record("setGateThreshold", [val]); gateThreshold = val }
}
)qml";

// The equaliser and dynamics pages of a mixer channel, offscreen, on a fake
// channel and a mixer model of the members they read.
class MixerPanelFixture : public testing::Test
{
protected:
    // Both context properties are in place before load can run, so the page's bindings resolve
    // mixerModel and channel from the start.
    MixerPanelFixture()
    {
        // A default for pages that do not care about the type; a test can insert another value
        // under the same key before loading.
        mixerModel.insert(QStringLiteral("wmModel"), 1);
        mixerModel.insert(QStringLiteral("isDisconnected"), false);
        mixerModel.insert(QStringLiteral("inOfflineMode"), false);
        mixerModel.insert(QStringLiteral("pressedSlidersCount"), 0);
        mixerModel.insert(QStringLiteral("enableMultiTouch"), true);
        scene.setContextProperty(QStringLiteral("mixerModel"), &mixerModel);
        QQmlComponent component(&scene.engine());
        // The URL gives the text a name in error messages and a base for relative imports.
        component.setData(fakeChannelQml, QUrl(QStringLiteral("qrc:/qml/FakeChannel.qml")));
        channel.reset(component.create());
        // ADD_FAILURE and not an ASSERT, because the fatal assertions return from the function and
        // cannot be used in a constructor.
        if (!channel)
            ADD_FAILURE() << component.errorString().toStdString();
        // The context does not take ownership; the channel stays with this fixture.
        scene.setContextProperty(QStringLiteral("channel"), channel.get());
    }

    // A page in a host item of the given size.
    QObject* load(const QByteArray& page, int width = 1100, int height = 800)
    {
        // The page text becomes the child of an Item of fixed size, so pages that fill or anchor
        // to their parent get real dimensions. The import of Components is resolved by the scene.
        QObject* root = scene.loadText("import QtQuick 2.15\nimport \"Components\"\nItem { width: "
            + QByteArray::number(width) + "; height: " + QByteArray::number(height) + "\n" + page + "\n}");
        // Positions and sizes are dependable once a frame has been laid out, and tests click on
        // them straight away. A failed load has no frame to wait for.
        if (root)
            scene.waitForFirstFrame();
        return root;
    }

    // Searches from the current root at each call, so a name leads to the page that is loaded now.
    QQuickItem* item(const char* name) const { return findItem(qobject_cast<QQuickItem*>(scene.root()), name); }
    // Calls a QML function with one to three arguments, where the first invalid QVariant ends the
    // list. An omitted a is still passed and arrives as undefined, and a valid c after an invalid
    // b is dropped. If the call fails, the result stays invalid.
    QVariant call(QObject* object, const char* function, const QVariant& a = {}, const QVariant& b = {},
        const QVariant& c = {}) const
    {
        QVariant result;
        if (!b.isValid())
            QMetaObject::invokeMethod(object, function, Q_RETURN_ARG(QVariant, result), Q_ARG(QVariant, a));
        else if (!c.isValid())
            QMetaObject::invokeMethod(
                object, function, Q_RETURN_ARG(QVariant, result), Q_ARG(QVariant, a), Q_ARG(QVariant, b));
        else
            QMetaObject::invokeMethod(object, function, Q_RETURN_ARG(QVariant, result), Q_ARG(QVariant, a),
                Q_ARG(QVariant, b), Q_ARG(QVariant, c));
        return result;
    }
    // The recorded calls since the last look.
    QStringList takeCalls()
    {
        // The conversion makes a copy, so the channel's own list has to be replaced to be emptied.
        // A second call with nothing in between returns an empty list.
        const QStringList calls = channel->property("calls").toStringList();
        channel->setProperty("calls", QVariantList());
        return calls;
    }
    // Fires a timer of the page as if its interval had passed.
    static void trigger(QObject* timer)
    {
        // Ends this helper alone; the calling test records the failure and carries on.
        ASSERT_NE(timer, nullptr);
        // Emitting the signal runs the page's handler whether or not the timer is running, and
        // leaves its schedule as it was.
        QMetaObject::invokeMethod(timer, "triggered");
    }
    // The handle of a page slider, in scene coordinates.
    QPointF handleOf(QQuickItem* pageSlider) const
    {
        // Expects a page slider that wraps an inner item named slider, whose handle property is
        // the part to grab. Neither lookup is checked.
        auto* slider = pageSlider->findChild<QQuickItem*>(QStringLiteral("slider"));
        auto* handle = slider->property("handle").value<QQuickItem*>();
        return centreOf(handle);
    }
    QWindow* window() const { return scene.window(); }
    // The page's button opens its save window; a name saved there goes to
    // the channel's preset, which then lists its names again.
    void checkSavingAPreset(const char* button, const char* preset)
    {
        // Needs a loaded page whose object name is page. The window is reached through a property
        // because it is not an item inside the page's own tree of names.
        QObject* saveWindow = item("page")->property("presetSaveWindow").value<QObject*>();
        ASSERT_NE(saveWindow, nullptr);
        EXPECT_FALSE(saveWindow->property("visible").toBool());
        QuillonAppTest::click(window(), centreOf(item(button)));
        ASSERT_TRUE(saveWindow->property("visible").toBool());
        // Drops whatever opening the window recorded, so that the comparison below covers saving
        // alone.
        takeCalls();
        // Controls types: read through QML, which knows them.
        QObject* field = QQmlProperty::read(saveWindow, QStringLiteral("presetTextField")).value<QObject*>();
        QObject* save = QQmlProperty::read(saveWindow, QStringLiteral("savePresetButton")).value<QObject*>();
        ASSERT_NE(field, nullptr);
        ASSERT_NE(save, nullptr);
        field->setProperty("text", QStringLiteral("Vocal Air"));
        // Checked first, because emitting clicked directly would run the handler of a disabled
        // button as well.
        ASSERT_TRUE(save->property("enabled").toBool());
        QMetaObject::invokeMethod(save, "clicked");
        const QString prefix = QString::fromLatin1(preset);
        // The order matters: the list is requested after the save, so it can include the new name.
        // For eqPreset the first entry is eqPreset.savePreset(Vocal Air).
        EXPECT_EQ(takeCalls(),
            (QStringList {
                prefix + QStringLiteral(".savePreset(Vocal Air)"), prefix + QStringLiteral(".presetList()") }));
        EXPECT_FALSE(saveWindow->property("visible").toBool());
    }
    // Sliders take touch: a finger on a slider's handle, moved to a point of
    // the window (delivered with the next frame), and lifted again.
    void holdSlider(QQuickItem* pageSlider, QPointF to)
    {
        // Each touch sequence is a temporary that sends its events when the statement ends, so
        // press and move arrive separately and in this order. The finger's id is 0 throughout. The
        // cast picks the overload that takes a window.
        QTest::touchEvent(window(), touch).press(0, handleOf(pageSlider).toPoint(), static_cast<QWindow*>(nullptr));
        QTest::touchEvent(window(), touch).move(0, to.toPoint(), static_cast<QWindow*>(nullptr));
        // The spy has to exist before the update is asked for, or a quick frame could be missed.
        // The wait gives up after 5000 ms without failing the test.
        QSignalSpy swapped(window(), SIGNAL(frameSwapped()));
        scene.window()->update();
        swapped.wait(5000);
    }
    // Lifts finger 0, so holdSlider must have put it down first. Passing the point where it was
    // held avoids a further move.
    void releaseSlider(QPointF at)
    {
        QTest::touchEvent(window(), touch).release(0, at.toPoint(), static_cast<QWindow*>(nullptr));
    }

    // Members are built in this order and destroyed in reverse, which the next three rely on.
    QTouchDevice* touch = QTest::createTouchDevice();
    // Declared ahead of the scene so that it outlives the page whose bindings read it.
    QQmlPropertyMap mixerModel;
    QmlScene scene;
    // Created by the scene's engine and declared after the scene, so it is destroyed while that
    // engine still exists.
    std::unique_ptr<QObject> channel;
};

} // namespace QuillonAppTest
