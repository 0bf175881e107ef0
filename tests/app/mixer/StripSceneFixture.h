#pragma once

#include "MixerRootFixture.h"
#include "QmlScene.h"
#include "SceneInput.h"

#include "mixer/InstrumentCluster.h"
#include "mixer/MediaPlayer.h"
#include "shell/ApplicationState.h"
#include "shell/OnBoardingWizard.h"

#include <QtCore/QDir>
#include <QtGui/QFontMetricsF>
#include <QtQml/QQmlComponent>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>

namespace MixerChannelsTest {

// The main window's popups, drag item and tip, as the strips and the
// instrument chooser reach them by id: each popup records what the strip
// put into it and how often it was opened.
inline const char stripHostQml[] = R"qml(import QtQuick 2.15
import "Components"
import "Popups"
Item {
    id: rootWindow
    width: 1366
    height: 768
    property var dragMouseArea: null

    component Recorder: QtObject {
        property int opened: 0
        function open() { ++opened }
    }
    Recorder {
        id: channelRemovePopup
        objectName: "channelRemovePopup"
        property int channelIndex: -1
        property string channelTypeName
        property bool removeSelectedChannels: false
    }
    Recorder {
        id: channelReplacePopup
        objectName: "channelReplacePopup"
        property int instrumentType: -1
        property int instrument: -1
        property int channelIndex: -1
    }
    Recorder {
        id: dragDropActionPopup
        objectName: "dragDropActionPopup"
        property int channel1: -1
        property int channel2: -1
    }
    Recorder {
        id: multiSelectPopup
        objectName: "multiSelectPopup"
        property string text
    }
    Item {
        id: dragItem
        objectName: "dragItem"
        property string imgSource
        property int instrumentType: -1
        property int instrument: -1
        property int channelIndex: -1
        function reset() { instrumentType = -1; instrument = -1; channelIndex = -1 }
        width: 50
        height: 50
        Drag.active: rootWindow.dragMouseArea ? rootWindow.dragMouseArea.drag.active : false
        Drag.dragType: Drag.Internal
    }
    QtObject {
        id: onboardingBase
        objectName: "onboardingBase"
        property Item hilitItem: null
        property int offsetX: 0
        property int offsetY: 0
    }
    ContentArea {
        id: contentArea
        anchors.fill: parent
    }
)qml";

// The mixer's content area offscreen, on a wm16 root model whose link talks to
// the simulated mixer, in set-up mode with a system folder for the channel files.
class StripSceneFixture : public MixerRootFixture
{
protected:
    void SetUp() override
    {
        MixerRootFixture::SetUp();
        // It talks through the link that exists when it is made.
        player = std::make_unique<Vorp::MediaPlayer>();
        QObject::connect(model.get(), &Vorp::MixerModel::selectedAuxIndexChanged, player.get(),
            &Vorp::MediaPlayer::setSelectedAuxIndex);
        connectTo(QStringLiteral("wm16"));
        system = folder.path() + QStringLiteral("/MySystems/Show");
        ASSERT_TRUE(QDir().mkpath(system));
        model->setSystemPath(system);
        appState.setInMixerMode(true);
        scene = std::make_unique<QuillonAppTest::QmlScene>();
        scene->setContextProperty(QStringLiteral("mixerModel"), model.get());
        scene->setContextProperty(QStringLiteral("appState"), &appState);
        scene->setContextProperty(QStringLiteral("onBoardingWizard"), Vorp::OnBoardingWizard::instance());
        scene->setContextProperty(QStringLiteral("instrumentCluster"), &cluster);
        // The aux-send list shows the same strips, each editing its send.
        scene->setContextProperty(QStringLiteral("auxSendModel"), model.get());
        scene->setContextProperty(QStringLiteral("mediaPlayer"), player.get());
        touch = QTest::createTouchDevice();
    }

    void TearDown() override
    {
        scene.reset();
        player.reset();
        MixerRootFixture::TearDown();
    }

    // The host, with more items of a test's own inside it.
    QObject* load(const QByteArray& more = QByteArray())
    {
        QObject* root = scene->loadText(QByteArray(stripHostQml) + more + "}\n");
        if (root)
            scene->waitForFirstFrame();
        return root;
    }

    // Waits for the next frame, so that layouts have placed what just changed.
    void settle() const
    {
        QSignalSpy swapped(scene->window(), &QQuickWindow::frameSwapped);
        scene->window()->update();
        swapped.wait(2000);
    }

    QQuickItem* rootItem() const { return qobject_cast<QQuickItem*>(scene->root()); }
    QQuickItem* item(const char* name) const { return QuillonAppTest::findItem(rootItem(), name); }
    QQuickItem* item(const QByteArray& name) const { return item(name.constData()); }
    QQuickItem* within(QQuickItem* parent, const char* name) const { return QuillonAppTest::findItem(parent, name); }
    // The strip the shown list has for input i (its delegate's loaded strip).
    QQuickItem* strip(int i) const
    {
        QQuickItem* row = item("channelStrip" + QByteArray::number(i + 1));
        return row ? row->property("strip").value<QQuickItem*>() : nullptr;
    }
    void click(QQuickItem* at) const { QuillonAppTest::click(scene->window(), QuillonAppTest::centreOf(at)); }
    QObject* popup(const char* name) const { return scene->root()->findChild<QObject*>(QLatin1String(name)); }
    // Runs a function of a QML object with QVariant arguments.
    static QVariant call(QObject* object, const char* function, const QVariant& a = {}, const QVariant& b = {})
    {
        QVariant result;
        if (!a.isValid())
            QMetaObject::invokeMethod(object, function, Q_RETURN_ARG(QVariant, result));
        else if (!b.isValid())
            QMetaObject::invokeMethod(object, function, Q_RETURN_ARG(QVariant, result), Q_ARG(QVariant, a));
        else
            QMetaObject::invokeMethod(
                object, function, Q_RETURN_ARG(QVariant, result), Q_ARG(QVariant, a), Q_ARG(QVariant, b));
        return result;
    }
    // Presses a fader's handle and moves it up in steps; the caller releases.
    QPoint holdAndMove(QQuickItem* fader, int moves)
    {
        const QPoint from = QuillonAppTest::centreOf(fader->property("handle").value<QQuickItem*>()).toPoint();
        const int step = qMax(1, int(fader->height() * 0.04));
        QTest::touchEvent(scene->window(), touch).press(0, from, scene->window());
        for (int i = 1; i <= moves; ++i)
            QTest::touchEvent(scene->window(), touch).move(0, from - QPoint(0, step * i), scene->window());
        settle();
        return from - QPoint(0, step * moves);
    }
    void moveHeld(QPoint to)
    {
        QTest::touchEvent(scene->window(), touch).move(0, to, scene->window());
        settle();
    }
    void release(QPoint at) { QTest::touchEvent(scene->window(), touch).release(0, at, scene->window()); }
    void place(int input, Vorp::InstrumentBase::Instrument instrument, Vorp::InstrumentBase::InstrumentType type)
    {
        model->addInstrumentAtChannelSlot(input, instrument, type);
    }

    // Names as a mixer may send them: each would show otherwise as rich text
    // (bold, a heading, a blank row for the image).
    static QStringList markupNames()
    {
        return { QStringLiteral("<b>Bold</b>"), QStringLiteral("<h1>Heading</h1>"),
            QStringLiteral("<img src='file:///nowhere.png'>") };
    }
    // The row shows text as the characters it is: one line as wide as they are.
    static void expectShownLiterally(QQuickItem* row, const QString& text)
    {
        ASSERT_NE(row, nullptr) << text.toStdString();
        EXPECT_EQ(row->property("text").toString(), text);
        EXPECT_EQ(row->property("textFormat").toInt(), 0) << "Text.PlainText " << text.toStdString();
        EXPECT_EQ(row->property("lineCount").toInt(), 1) << text.toStdString();
        const QFontMetricsF metrics(row->property("font").value<QFont>());
        EXPECT_NEAR(row->implicitWidth(), metrics.horizontalAdvance(text), 2) << text.toStdString();
    }

    QString system;
    Vorp::InstrumentCluster cluster;
    Vorp::ApplicationState appState { nullptr, nullptr };
    std::unique_ptr<Vorp::MediaPlayer> player;
    std::unique_ptr<QuillonAppTest::QmlScene> scene;
    QTouchDevice* touch = nullptr;
};

} // namespace MixerChannelsTest
