/*
 * Puts QML test components in a running scene beside the application's speaker models, so a test
 * can act on one side and check the other. Building the fixture starts the control framework, then
 * the window, then loads the device descriptions and leaves mixer mode. A test calls load() first,
 * since the name lookups search below the scene's root; clicks and mouse events then go to the
 * window in scene coordinates.
 */
#pragma once

#include "MainWindowScene.h"
#include "core/QmlEnums.h"
#include "loudspeakers/GroupModel.h"
#include "loudspeakers/SpeakerListModel.h"
#include "loudspeakers/SpeakerModel.h"
#include "loudspeakers/SpeakersModeModel.h"

#include "FrameworkStartStop.h"
#include "laws/TundraControlLaws.h"
#include "laws/VantorControlLaws.h"
#include "laws/vqmControlLaws.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QMouseEvent>
#include <QtQuick/QQuickItem>

#include <gtest/gtest.h>

namespace QuillonAppTest {

// Loudspeaker screens against the application's own models with the
// embedded descriptions loaded, offline and on the loudspeaker side unless a
// test switches to mixer mode. Load a component with load(), which sees the
// scene's folders.
class SpeakerScreenFixture : public testing::Test
{
protected:
    using Speaker = Vorp::SpeakerModel;

    SpeakerScreenFixture()
    {
        window.objects().waypostInformation().loadDeviceDescriptions();
        window.objects().applicationState().setInMixerMode(false);
    }
    // Runs before the members are destroyed, so the window and its models still exist here.
    ~SpeakerScreenFixture() override { model().deleteSpeakerModels(); }

    QObject* load(const QByteArray& body)
    {
        QObject* root = window.scene().loadText("import QtQuick 2.15\n"
                                                "import QvControls 1.0\n"
                                                "import \"controls\"\n"
                                                "import \"Components\"\n"
            + body);
        if (root)
            window.scene().waitForFirstFrame();
        return root;
    }

    Vorp::SpeakersModeModel& model() { return window.objects().speakersModel(); }
    Vorp::ApplicationState& appState() { return window.objects().applicationState(); }

    // A planned loudspeaker of the product at the end of the group.
    Speaker* placed(Speaker::DeviceType type, int groupType)
    {
        // The first product of the type wins; without a match the result is null.
        for (Speaker* product : model().speakerProducts()->deviceList())
            if (product->type() == type)
                return model().newDesignModeSpeaker(product, model().groupOfType(groupType), -1);
        return nullptr;
    }

    // Searches the root's descendants, not the root itself, and gives null when none has the name.
    QObject* object(const char* name) { return window.scene().root()->findChild<QObject*>(QString::fromLatin1(name)); }
    QQuickItem* item(const char* name) { return qobject_cast<QQuickItem*>(object(name)); }
    QQuickItem* item(QObject* below, const char* name)
    {
        return below->findChild<QQuickItem*>(QString::fromLatin1(name));
    }

    static QPoint centreOf(QQuickItem* target)
    {
        // A 40 by 20 item at scene position (100, 50) gives (120, 60).
        return target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
    }
    void click(QQuickItem* target) { window.scene().click(centreOf(target)); }

    void mouse(QEvent::Type type, QPoint at)
    {
        // Qt reports the buttons held after the event, so a release has none, while a move with
        // the left button held is a drag.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, window.scene().window()->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
        QGuiApplication::sendEvent(window.scene().window(), &event);
    }

    // An unknown property also reads as 0, so a misspelt name can pass for a real zero.
    static double real(QObject* object, const char* name) { return object->property(name).toDouble(); }
    static QString text(QObject* object) { return object->property("text").toString(); }

private:
    // The framework as the application object starts it; it outlives the
    // models.
    struct Framework
    {
        Framework()
        {
            TQ2::initialize();
            TQ2::registerTundraControlLaws();
            TQ2::registerVantorControlLaws();
            TQ2::registerVqmControlLaws();
        }
        ~Framework() { TQ2::shutdown(); }
    };

    // Must stay declared before the window: members are built in order and destroyed in reverse.
    Framework m_framework;

protected:
    MainWindowScene window;
};

} // namespace QuillonAppTest
