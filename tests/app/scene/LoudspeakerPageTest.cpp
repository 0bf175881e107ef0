#include "../core/ScriptedLink.h"
#include "RecordingCommandResponse.h"
#include "SceneChecks.h"
#include "SceneInput.h"

#include "core/QmlEnums.h"
#include "equaliser/EqModel.h"
#include "loudspeakers/GroupModel.h"
#include "loudspeakers/SpeakerListModel.h"
#include "loudspeakers/SpeakerModel.h"
#include "objects/Device.h"
#include "shell/OnBoardingWizard.h"
#include "shell/ServiceLocator.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtQuick/QQuickItem>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using QuillonAppTest::centreOf;
using QuillonAppTest::dragIn;
using QuillonAppTest::findItem;
using QuillonAppTest::MainWindowScene;
using QuillonAppTest::send;
using QuillonAppTest::StartedFramework;
using QuillonAppTest::visible;
using QuillonAppTest::waitUntil;
using Vorp::QmlEnums;
using Vorp::SpeakerModel;

namespace {

QVariant object(QObject* o)
{
    return QVariant::fromValue(o);
}

} // namespace

// The loudspeaker page of the main window, in set-up mode, over the real
// loudspeaker models with the embedded descriptions and no mixer type set.
class LoudspeakerPageTest : public testing::Test
{
protected:
    void SetUp() override
    {
        window.objects().appSettings().setShowSystemOnBoarding(false);
        window.objects().waypostInformation().loadDeviceDescriptions();
        ASSERT_NE(window.load(), nullptr);
        // The size the screens are laid out for.
        quickWindow()->setGeometry(0, 0, 1366, 768);
        quickWindow()->showNormal();
        ASSERT_TRUE(waitUntil([&] { return quickWindow()->width() == 1366; }));
        if (QObject* lobby = window.find("lobbyOverlay"))
            QMetaObject::invokeMethod(lobby, "close");
        window.objects().applicationState().setInMixerMode(false);
        page = window.find("MainPanel");
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(waitUntil([&] { return visible(item("speakerSlidingPanel")); }));
        settle();
    }

    void TearDown() override
    {
        speakers().deleteSpeakerModels();
        devices.clear();
    }

    // Waits for the next frame: the layouts are current after it.
    void settle()
    {
        QSignalSpy frame(quickWindow(), &QQuickWindow::frameSwapped);
        quickWindow()->update();
        ASSERT_TRUE(frame.wait(5000));
    }

    Vorp::SpeakersModeModel& speakers() { return window.objects().speakersModel(); }
    QQuickWindow* quickWindow() { return window.scene().window(); }
    QQuickItem* item(const char* name) { return findItem(quickWindow()->contentItem(), name); }

    // Placing a discovered loudspeaker asks whether it takes its group's
    // settings: it keeps its own.
    void keepOwnSettings()
    {
        QObject* question = window.find("pushpullclear");
        ASSERT_TRUE(waitUntil([&] { return visible(question); }));
        QuillonAppTest::click(quickWindow(), centreOf(question->findChild<QQuickItem*>(QStringLiteral("leaveButton"))));
        ASSERT_TRUE(waitUntil([&] { return !visible(question); }));
    }
    Vorp::GroupModel* group(int type) { return speakers().groupOfType(type); }

    SpeakerModel* product(const QString& model)
    {
        for (SpeakerModel* entry : speakers().speakerProducts()->deviceList())
            if (entry->modelName() == model)
                return entry;
        return nullptr;
    }

    // A planned loudspeaker of the product at the end of the group.
    SpeakerModel* plan(const QString& model, int groupType)
    {
        return speakers().newDesignModeSpeaker(product(model), group(groupType), -1);
    }

    // A discovered loudspeaker of the product with a fresh key.
    SpeakerModel* discover(const char* productClass)
    {
        devices.emplace_back(window.objects().waypostInformation().createDevice("", productClass));
        const QUuid key = QUuid::createUuid();
        return speakers().addFoundSpeaker(devices.back().get(), productClass, &key);
    }

    // A discovered loudspeaker as the Found panel, which its discovery
    // opens, lists it.
    SpeakerModel* discoverOnTheFoundPanel(const char* productClass)
    {
        SpeakerModel* found = discover(productClass);
        const bool listed = waitUntil(
            [&] { return window.objects().applicationState().devPanelState() == Vorp::ApplicationState::Found; });
        EXPECT_TRUE(listed);
        settle();
        return listed ? found : nullptr;
    }

    void drop(QQuickItem* target, SpeakerModel* speaker, QObject* source, QPointF at = QPointF(1, 1))
    {
        QMetaObject::invokeMethod(target, "dropSpeaker", Q_ARG(QVariant, speaker->idString()),
            Q_ARG(QVariant, object(source)), Q_ARG(QVariant, at.x()), Q_ARG(QVariant, at.y()));
    }

    QQuickItem* slot(QQuickItem* dropGroup, int index)
    {
        QVariant found;
        QMetaObject::invokeMethod(dropGroup, "slotAt", Q_RETURN_ARG(QVariant, found), Q_ARG(QVariant, index));
        return qvariant_cast<QQuickItem*>(found);
    }

    QQuickItem* listEntry(int index)
    {
        QQuickItem* list = item("devicesGrid");
        QQuickItem* entry = nullptr;
        QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, entry), Q_ARG(int, index));
        return entry;
    }

    QObject* findGroupIn(QQuickItem* source, QPointF at)
    {
        QVariant found;
        QMetaObject::invokeMethod(item("createSpeakersPanel"), "findGroupIn", Q_RETURN_ARG(QVariant, found),
            Q_ARG(QVariant, object(source)), Q_ARG(QVariant, at.x()), Q_ARG(QVariant, at.y()));
        return qvariant_cast<QObject*>(found);
    }

    // The loudspeaker's own equaliser panel, in, still and drawn; null when it
    // never came.
    QQuickItem* openEqualiser(SpeakerModel* speaker)
    {
        speakers().setEditSpeakers(false);
        speakers().setSelectedSpeaker(speaker);
        window.objects().applicationState().setPageState(Vorp::ApplicationState::ChEQ);
        QQuickItem* panel = item("eqPanel");
        const bool shown = waitUntil([&] {
            QQuickItem* slider = findItem(item("centralArea"), "eqPanelSlider");
            return panel->isVisible() && slider && !slider->property("sliding").toBool();
        });
        if (!shown)
            return nullptr;
        settle();
        return panel;
    }

    // The page's own: the mixer connection screens have a message box too.
    QObject* messageBox() { return page->findChild<QObject*>(QStringLiteral("messageDialog")); }
    QString message() { return messageBox()->property("text").toString(); }
    bool messageShown() { return visible(messageBox()); }
    void closeMessage() { QMetaObject::invokeMethod(messageBox(), "close"); }
    bool dragging() { return visible(item("dragTarget")); }

    QStringList namesIn(int type)
    {
        QStringList names;
        for (SpeakerModel* member : group(type)->speakers()->deviceList())
            names << member->idString();
        return names;
    }

    StartedFramework framework;
    MainWindowScene window;
    std::vector<std::unique_ptr<TQ2::Device>> devices;
    QObject* page = nullptr;
};

// A group refuses the models it does not admit, with the text naming why,
// and changes nothing.
TEST_F(LoudspeakerPageTest, DropRefusalsNameTheReason)
{
    const struct
    {
        const char* model;
        const char* group;
        int type;
        const char* text;
    } rows[] = {
        { "KWD318SBW", "leftMain", QmlEnums::LeftMain, "A subwoofer cannot be added to a full-range group" },
        { "KWD315SBW", "rightMain", QmlEnums::RightMain, "A subwoofer cannot be added to a full-range group" },
        { "KWD312", "leftSubs", QmlEnums::LeftSubs, "A full-range speaker cannot be added to the subwoofer group" },
        { "KWD325", "rightSubs", QmlEnums::RightSubs, "A full-range speaker cannot be added to the subwoofer group" },
        { "KWD318SBW", "monitor1", QmlEnums::Monitor1, "A subwoofer cannot be added to the monitors group" },
        { "KWD325", "monitor1", QmlEnums::Monitor1, "A KWD325 cannot be added to the monitors group" },
        { "KWD335", "monitor8", QmlEnums::Monitor8, "A KWD335 cannot be added to the monitors group" },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.model << " on " << row.group);
        QQuickItem* target = item(row.group);
        ASSERT_NE(target, nullptr);
        drop(target, product(QString::fromLatin1(row.model)), speakers().speakerProducts());
        EXPECT_TRUE(messageShown());
        EXPECT_EQ(message(), QString::fromLatin1(row.text));
        EXPECT_EQ(group(row.type)->count(), 0);
        EXPECT_EQ(speakers().venueDevices()->count(), 0);
        closeMessage();
    }
    // What a group admits goes in without a word.
    drop(item("monitor1"), product(QStringLiteral("KWD315")), speakers().speakerProducts());
    EXPECT_FALSE(messageShown());
    EXPECT_EQ(group(QmlEnums::Monitor1)->count(), 1);
}

// A full group takes no one more, but its own loudspeakers still move; a
// loudspeaker dropped right of a later slot's picture lands after it.
TEST_F(LoudspeakerPageTest, FullGroupRefusesButStillMovesItsOwn)
{
    QQuickItem* leftMain = item("leftMain");
    for (int i = 0; i < 3; ++i)
        plan(QStringLiteral("KWD312"), QmlEnums::LeftMain);
    const QStringList before = namesIn(QmlEnums::LeftMain);
    ASSERT_EQ(before.size(), 3);
    settle();

    auto rightOfPicture = [&](int index) {
        QQuickItem* picture = qvariant_cast<QQuickItem*>(slot(leftMain, index)->property("picture"));
        return picture->mapToItem(leftMain, QPointF(picture->width() + 2, picture->height() / 2));
    };
    SpeakerModel* first = group(QmlEnums::LeftMain)->groupDeviceAt(0);
    drop(leftMain, first, group(QmlEnums::LeftMain), rightOfPicture(2));
    EXPECT_EQ(namesIn(QmlEnums::LeftMain), (QStringList { before[1], before[2], before[0] }));

    plan(QStringLiteral("KWD315"), QmlEnums::LeftMain);
    ASSERT_EQ(group(QmlEnums::LeftMain)->count(), 4);
    drop(leftMain, product(QStringLiteral("KWD312")), speakers().speakerProducts());
    EXPECT_TRUE(messageShown());
    EXPECT_EQ(message(), QStringLiteral("Only 4 allowed in this group"));
    EXPECT_EQ(group(QmlEnums::LeftMain)->count(), 4);
    closeMessage();

    const QStringList full = namesIn(QmlEnums::LeftMain);
    settle();
    drop(leftMain, group(QmlEnums::LeftMain)->groupDeviceAt(3), group(QmlEnums::LeftMain),
        slot(leftMain, 0)->mapToItem(leftMain, QPointF(1, 1)));
    EXPECT_FALSE(messageShown());
    EXPECT_EQ(namesIn(QmlEnums::LeftMain), (QStringList { full[3], full[0], full[1], full[2] }));
}

// The row shows as many monitor groups as the mixer has aux buses, and
// only those take drops.
TEST_F(LoudspeakerPageTest, MonitorGroupsFollowTheMixerType)
{
    const struct
    {
        const char* type;
        int shown;
    } rows[] = { { "wm12", 2 }, { "wm16", 4 }, { "wm24", 8 } };
    QQuickItem* area = item("createSpeakersPanel");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.type);
        window.objects().mixerModel().setWmModelString(QString::fromLatin1(row.type));
        settle();
        EXPECT_EQ(area->property("modelCount").toInt(), row.shown);
        for (int n = 1; n <= 8; ++n) {
            const QByteArray name = "monitor" + QByteArray::number(n);
            QQuickItem* monitor = item(name.constData());
            EXPECT_EQ(monitor != nullptr, n <= row.shown) << name.constData();
            if (monitor != nullptr) {
                EXPECT_EQ(findGroupIn(monitor, QPointF(5, 5)), monitor) << name.constData();
            }
        }
    }
    // The last monitor of a larger mixer is gone once the mixer is smaller.
    window.objects().mixerModel().setWmModelString(QStringLiteral("wm24"));
    settle();
    QQuickItem* monitor8 = item("monitor8");
    const QPointF where = monitor8->mapToItem(area, QPointF(5, 5));
    window.objects().mixerModel().setWmModelString(QStringLiteral("wm16"));
    settle();
    EXPECT_EQ(findGroupIn(area, where), nullptr);
}

// A release over the overlap of two groups drops nothing.
TEST_F(LoudspeakerPageTest, PointOnTwoGroupsDropsNothing)
{
    QQuickItem* leftSubs = item("leftSubs");
    QQuickItem* monitor1 = item("monitor1");
    // Lay the left subs down over the first monitor.
    const QPointF monitorTop = monitor1->mapToItem(leftSubs->parentItem(), QPointF(monitor1->width() / 2, 0));
    leftSubs->setY(monitorTop.y() - leftSubs->height() / 2);
    settle();
    const QPointF inBoth = monitor1->mapToScene(QPointF(monitor1->width() / 2, leftSubs->height() / 4));
    ASSERT_TRUE(leftSubs->contains(leftSubs->mapFromScene(inBoth)));
    EXPECT_EQ(findGroupIn(quickWindow()->contentItem(), inBoth), nullptr);

    QQuickItem* entry = listEntry(0);
    ASSERT_NE(entry, nullptr);
    dragIn(quickWindow(), centreOf(entry), inBoth);
    EXPECT_EQ(group(QmlEnums::LeftSubs)->count() + group(QmlEnums::Monitor1)->count(), 0);
    EXPECT_EQ(speakers().venueDevices()->count(), 0);
}

// From the list, a move of more than 8 pixels sideways starts a drag that
// ends in the group under the pointer; the same move up or down scrolls and
// drops nothing.
TEST_F(LoudspeakerPageTest, ListGestureDragsSidewaysAndScrollsUpOrDown)
{
    const struct
    {
        QPointF first;
        bool drags;
    } rows[] = { { { 9, 0 }, true }, { { 0, 9 }, false }, { { 0, -9 }, false }, { { 8, 0 }, false } };
    QQuickItem* leftMain = item("leftMain");
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.first.x() << "," << row.first.y());
        QQuickItem* entry = listEntry(0);
        ASSERT_NE(entry, nullptr);
        const QPointF start = centreOf(entry);
        const int before = group(QmlEnums::LeftMain)->count();
        send(quickWindow(), QEvent::MouseButtonPress, start);
        send(quickWindow(), QEvent::MouseMove, start + row.first);
        EXPECT_EQ(dragging(), row.drags);
        if (!row.drags) {
            send(quickWindow(), QEvent::MouseButtonRelease, start + row.first);
            continue;
        }
        send(quickWindow(), QEvent::MouseMove, centreOf(leftMain));
        EXPECT_TRUE(dragging());
        EXPECT_TRUE(item("dragTarget")->property("allowed").toBool());
        send(quickWindow(), QEvent::MouseButtonRelease, centreOf(leftMain));
        settle();
        EXPECT_FALSE(dragging());
        EXPECT_EQ(group(QmlEnums::LeftMain)->count(), before + 1);
        EXPECT_EQ(speakers().selectedSpeaker(), nullptr);
    }
    EXPECT_EQ(group(QmlEnums::LeftMain)->count(), 1);
    EXPECT_EQ(group(QmlEnums::LeftMain)->groupDeviceAt(0)->modelName(), QStringLiteral("KWD312"));
}

// Out of a group (in edit mode) a drag starts only past 10 pixels; dropped
// on another group the loudspeaker moves there.
TEST_F(LoudspeakerPageTest, GroupDragStartsPastTenPixels)
{
    SpeakerModel* moved = plan(QStringLiteral("KWD312"), QmlEnums::LeftMain);
    QQuickItem* leftMain = item("leftMain");
    settle();
    ASSERT_TRUE(speakers().editSpeakers());
    const QPointF start = centreOf(qvariant_cast<QQuickItem*>(slot(leftMain, 0)->property("picture")));

    send(quickWindow(), QEvent::MouseButtonPress, start);
    send(quickWindow(), QEvent::MouseMove, start + QPointF(10, 0));
    EXPECT_FALSE(dragging());
    send(quickWindow(), QEvent::MouseMove, start + QPointF(0, 11));
    EXPECT_TRUE(dragging());
    const QPointF subs = centreOf(item("leftSubs"));
    send(quickWindow(), QEvent::MouseMove, subs);
    EXPECT_FALSE(item("dragTarget")->property("allowed").toBool());
    const QPointF right = centreOf(item("rightMain"));
    send(quickWindow(), QEvent::MouseMove, right);
    EXPECT_TRUE(item("dragTarget")->property("allowed").toBool());
    send(quickWindow(), QEvent::MouseButtonRelease, right);

    EXPECT_FALSE(dragging());
    EXPECT_EQ(group(QmlEnums::LeftMain)->count(), 0);
    ASSERT_EQ(group(QmlEnums::RightMain)->count(), 1);
    EXPECT_EQ(group(QmlEnums::RightMain)->groupDeviceAt(0), moved);
}

// A click on a placed loudspeaker leaves edit mode, selects it and opens
// the device menu at its slot; on the Found panel, pressing its list entry
// then moves the menu to the entry and keeps the selection. Only the Found
// panel marks matched loudspeakers.
TEST_F(LoudspeakerPageTest, ClickedLoudspeakerOpensTheMenuWhichMovesToTheList)
{
    SpeakerModel* discovered = discoverOnTheFoundPanel("KWD312");
    ASSERT_NE(discovered, nullptr);
    QQuickItem* entry = listEntry(0);
    ASSERT_NE(entry, nullptr);
    QQuickItem* leftMain = item("leftMain");
    dragIn(quickWindow(), centreOf(entry), centreOf(leftMain));
    ASSERT_EQ(group(QmlEnums::LeftMain)->count(), 1);
    ASSERT_EQ(group(QmlEnums::LeftMain)->groupDeviceAt(0), discovered);
    EXPECT_TRUE(discovered->wasMatched());
    EXPECT_TRUE(visible(findItem(listEntry(0), "matchedMark")));

    keepOwnSettings();
    EXPECT_EQ(speakers().runShowDirection(discovered), 1);

    settle();
    QQuickItem* menu = item("deviceMenu");
    QuillonAppTest::click(quickWindow(), centreOf(qvariant_cast<QQuickItem*>(slot(leftMain, 0)->property("picture"))));
    EXPECT_FALSE(speakers().editSpeakers());
    EXPECT_EQ(speakers().selectedSpeaker(), discovered);
    EXPECT_TRUE(visible(menu));
    EXPECT_EQ(qvariant_cast<QObject*>(menu->property("dropGroup")), leftMain);

    QuillonAppTest::click(quickWindow(), centreOf(listEntry(0)));
    EXPECT_EQ(speakers().selectedSpeaker(), discovered);
    EXPECT_TRUE(visible(menu));
    EXPECT_EQ(qvariant_cast<QObject*>(menu->property("dropGroup")), nullptr);

    window.objects().applicationState().setDevPanelState(Vorp::ApplicationState::Products);
    QQuickItem* productEntry = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (productEntry = listEntry(0)) != nullptr; }));
    for (int i = 0; i < speakers().speakerProducts()->count(); ++i) {
        if (QQuickItem* shown = listEntry(i)) {
            EXPECT_FALSE(visible(findItem(shown, "matchedMark"))) << i;
        }
    }
}

// The equaliser, delay and settings panels slide in over the placement area:
// the device menu of the loudspeaker under them closes, so it can be neither
// seen nor clicked over the panel.
TEST_F(LoudspeakerPageTest, PanelsCloseTheDeviceMenu)
{
    SpeakerModel* placed = plan(QStringLiteral("KWD312"), QmlEnums::LeftMain);
    // A second one, so the first has a place to move to on its menu.
    plan(QStringLiteral("KWD312"), QmlEnums::LeftMain);
    QQuickItem* leftMain = item("leftMain");
    QQuickItem* menu = item("deviceMenu");
    using State = Vorp::ApplicationState;
    for (const State::PageState panel : { State::GroupEQ, State::ChEQ, State::GroupDelay, State::SpeakerSetting }) {
        SCOPED_TRACE(panel);
        window.objects().applicationState().setPageState(State::Speakers);
        speakers().setEditSpeakers(true);
        settle();
        QuillonAppTest::click(
            quickWindow(), centreOf(qvariant_cast<QQuickItem*>(slot(leftMain, 0)->property("picture"))));
        ASSERT_EQ(speakers().selectedSpeaker(), placed);
        ASSERT_TRUE(visible(menu));
        window.objects().applicationState().setPageState(panel);
        EXPECT_FALSE(visible(menu));
    }
}

// A saved place alone in its group, clicked: its menu would hold no item,
// and stays closed rather than show an empty bar. A second loudspeaker in
// the group gives it a place to move to.
TEST_F(LoudspeakerPageTest, AMenuWithNothingToOfferStaysClosed)
{
    SpeakerModel* placed = plan(QStringLiteral("KWD315"), QmlEnums::LeftMain);
    QQuickItem* leftMain = item("leftMain");
    QQuickItem* menu = item("deviceMenu");
    const auto clickPlaced = [&] {
        speakers().setSelectedSpeaker(nullptr);
        settle();
        QuillonAppTest::click(
            quickWindow(), centreOf(qvariant_cast<QQuickItem*>(slot(leftMain, 0)->property("picture"))));
        return speakers().selectedSpeaker() == placed;
    };
    ASSERT_TRUE(clickPlaced());
    EXPECT_TRUE(menu->property("showMenu").toBool());
    EXPECT_FALSE(visible(menu));

    plan(QStringLiteral("KWD312"), QmlEnums::LeftMain);
    ASSERT_TRUE(clickPlaced());
    EXPECT_TRUE(visible(menu));
    EXPECT_TRUE(QuillonAppTest::shownTexts(menu).contains(QStringLiteral("Move to position 2")));
}

// The device menu of a found loudspeaker offers only the monitor groups the
// mixer has, and closes on Escape and on every change of page under it.
TEST_F(LoudspeakerPageTest, DeviceMenuOffersTheGroupsThereAreAndClosesWithItsPage)
{
    plan(QStringLiteral("KWD315"), QmlEnums::RightMain);
    SpeakerModel* discovered = discover("KWD312");
    ASSERT_NE(discovered, nullptr);
    ASSERT_TRUE(waitUntil(
        [&] { return window.objects().applicationState().devPanelState() == Vorp::ApplicationState::Found; }));
    QQuickItem* menu = item("deviceMenu");
    const auto open = [&] {
        speakers().setSelectedSpeaker(nullptr);
        settle();
        QuillonAppTest::click(quickWindow(), centreOf(listEntry(0)));
        return speakers().selectedSpeaker() == discovered && visible(menu);
    };
    const auto addItems = [&] {
        // An item and its label carry the same text.
        QStringList shown = QuillonAppTest::shownTexts(menu).filter(QRegularExpression(QStringLiteral("^Add to")));
        shown.removeDuplicates();
        return shown.join(QLatin1Char('|'));
    };

    const struct
    {
        const char* mixer;
        int monitors;
    } mixers[] = { { "wm12", 2 }, { "wm16", 4 }, { "wm24", 8 } };
    for (const auto& mixer : mixers) {
        SCOPED_TRACE(mixer.mixer);
        window.objects().mixerModel().setWmModelString(QString::fromLatin1(mixer.mixer));
        ASSERT_TRUE(open());
        QStringList expected { QStringLiteral("Add to Left Main"), QStringLiteral("Add to Right Main"),
            QStringLiteral("Add to Monitors") };
        for (int n = 2; n <= mixer.monitors; ++n)
            expected << QStringLiteral("Add to Monitor %1").arg(n);
        EXPECT_EQ(addItems(), expected.join(QLatin1Char('|')));
        QuillonAppTest::pressKey(quickWindow(), Qt::Key_Escape);
        EXPECT_FALSE(visible(menu));
        EXPECT_EQ(speakers().selectedSpeaker(), discovered);
    }

    using State = Vorp::ApplicationState;
    State& state = window.objects().applicationState();
    QuillonAppTest::seeLiveLoudspeakerTour();
    // The device view's tip would stay up for the cases after this one.
    Vorp::OnBoardingWizard::instance()->setShown(QStringLiteral("OB_DEVICE_VIEW"), true);
    const struct
    {
        const char* change;
        std::function<void()> act;
        std::function<void()> undo;
    } changes[] = {
        { "Go Live", [&] { QuillonAppTest::click(quickWindow(), centreOf(item("goLiveToggleButton"))); },
            [&] { state.setAppMode(State::SetupMode); } },
        { "the mixer side", [&] { state.setInMixerMode(true); }, [&] { state.setInMixerMode(false); } },
        { "the product list", [&] { state.setDevPanelState(State::Products); },
            [&] { state.setDevPanelState(State::Found); } },
        { "the device view", [&] { window.objects().mixerModel().setInDeviceView(true); },
            [&] { window.objects().mixerModel().setInDeviceView(false); } },
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.change);
        ASSERT_TRUE(open());
        change.act();
        EXPECT_FALSE(visible(menu));
        change.undo();
    }
    EXPECT_EQ(state.appMode(), State::SetupMode);
}

// Live, the mains' delay dragged from its panel: the strip stays on the mains
// (a drag's click must not reach the placement area under the panel and
// select the whole system), the handle stays where it went and the read-out
// shows the delay every member got.
TEST_F(LoudspeakerPageTest, DelayDragStaysOnTheGroupItEdits)
{
    SpeakerModel* left = plan(QStringLiteral("KWD312"), QmlEnums::LeftMain);
    SpeakerModel* right = plan(QStringLiteral("KWD312"), QmlEnums::RightMain);
    QuillonAppTest::seeLiveLoudspeakerTour();
    QuillonAppTest::click(quickWindow(), centreOf(item("goLiveToggleButton")));
    using State = Vorp::ApplicationState;
    State& state = window.objects().applicationState();
    ASSERT_EQ(state.appMode(), State::GoLiveMode);
    settle();
    QuillonAppTest::click(quickWindow(), centreOf(findItem(item("leftMain"), "groupLabel")));
    ASSERT_EQ(speakers().selectedGroupType(), QmlEnums::MainsLR);
    QQuickItem* title = findItem(item("speakerMasterStrip"), "typeTxt");
    ASSERT_EQ(title->property("text").toString(), QStringLiteral("L/R MAINS"));
    QuillonAppTest::click(quickWindow(), centreOf(item("delayBtn")));
    QQuickItem* panel = item("delayPanel");
    ASSERT_TRUE(waitUntil([&] {
        QQuickItem* slider = findItem(item("centralArea"), "delayPanelSlider");
        return state.pageState() == State::GroupDelay && panel->isVisible() && slider
            && !slider->property("sliding").toBool();
    }));
    settle();
    QObject* delay = state.property("delayModel").value<QObject*>();
    ASSERT_NE(delay, nullptr);
    QuillonAppTest::click(quickWindow(), centreOf(findItem(panel, "bypass")));
    ASSERT_FALSE(delay->property("bypassed").toBool());

    QQuickItem* handle = findItem(panel, "faderHandle");
    const qreal start = handle->x();
    dragIn(quickWindow(), centreOf(handle), centreOf(handle) + QPointF(200, 0));
    settle();
    EXPECT_EQ(speakers().selectedGroupType(), QmlEnums::MainsLR);
    EXPECT_EQ(title->property("text").toString(), QStringLiteral("L/R MAINS"));
    EXPECT_EQ(state.pageState(), State::GroupDelay);
    EXPECT_EQ(state.property("delayModel").value<QObject*>(), delay);
    const double set = delay->property("delay").toDouble();
    EXPECT_GT(set, 0);
    EXPECT_DOUBLE_EQ(left->delayAmount(), set);
    EXPECT_DOUBLE_EQ(right->delayAmount(), set);
    EXPECT_GT(handle->x(), start + 150);
    const QString readout = findItem(panel, "readoutText")->property("text").toString();
    EXPECT_FALSE(readout.isEmpty());
    EXPECT_EQ(readout, delay->property("delayString").toString());
}

// Rounding for read-outs never shows a negative zero.
TEST_F(LoudspeakerPageTest, ToFixedRoundsWithoutNegativeZero)
{
    const struct
    {
        double number;
        int precision;
        const char* text;
    } rows[] = { { -0.0001, 2, "0.00" }, { -0.04, 1, "0.0" }, { -1.26, 1, "-1.3" }, { 2.5, 0, "3" } };
    for (const auto& row : rows) {
        QVariant text;
        QMetaObject::invokeMethod(
            page, "toFixed", Q_RETURN_ARG(QVariant, text), Q_ARG(QVariant, row.number), Q_ARG(QVariant, row.precision));
        EXPECT_EQ(text.toString(), QString::fromLatin1(row.text)) << row.number;
    }
}

// In set-up, the selected placed loudspeaker's delete button takes it out of
// its group and ends the selection.
TEST_F(LoudspeakerPageTest, DeleteButtonRemovesTheSelectedLoudspeaker)
{
    SpeakerModel* placed = plan(QStringLiteral("KWD315"), QmlEnums::RightMain);
    QQuickItem* rightMain = item("rightMain");
    settle();
    QuillonAppTest::click(quickWindow(), centreOf(qvariant_cast<QQuickItem*>(slot(rightMain, 0)->property("picture"))));
    ASSERT_EQ(speakers().selectedSpeaker(), placed);
    settle();
    QQuickItem* button = findItem(slot(rightMain, 0), "deleteButton");
    ASSERT_TRUE(visible(button));
    QuillonAppTest::click(quickWindow(), centreOf(button));
    EXPECT_EQ(group(QmlEnums::RightMain)->count(), 0);
    EXPECT_EQ(speakers().selectedSpeaker(), nullptr);
}

// A loudspeaker saved muted shows the mute mark on its slot as soon as its
// system opens again, not only after the next toggle.
TEST_F(LoudspeakerPageTest, ASavedMuteShowsOnItsSlotAtOpen)
{
    plan(QStringLiteral("KWD315"), QmlEnums::LeftMain)->setMute(true);
    plan(QStringLiteral("KWD315"), QmlEnums::LeftMain);
    plan(QStringLiteral("KWD312"), QmlEnums::RightMain)->setMute(true);
    QTemporaryDir folder;
    speakers().saveSystemData(folder.path());
    speakers().loadSystemData(folder.path());
    settle();
    const struct
    {
        const char* group;
        int slot;
        bool muted;
    } marks[] = { { "leftMain", 0, true }, { "leftMain", 1, false }, { "rightMain", 0, true } };
    for (const auto& expected : marks) {
        SCOPED_TRACE(std::string(expected.group) + " " + std::to_string(expected.slot));
        QQuickItem* placed = slot(item(expected.group), expected.slot);
        ASSERT_NE(placed, nullptr);
        EXPECT_EQ(visible(findItem(placed, "muteMark")), expected.muted);
    }
}

// The device menu's add entries place the selected loudspeaker at the end of
// the group, or refuse a full group with its limit.
TEST_F(LoudspeakerPageTest, AddingToAGroupStopsAtItsLimit)
{
    QQuickItem* area = item("createSpeakersPanel");
    const struct
    {
        int type;
        int count;
        bool refused;
    } rows[] = { { QmlEnums::LeftSubs, 1, false }, { QmlEnums::LeftSubs, 2, false }, { QmlEnums::LeftSubs, 2, true },
        { QmlEnums::RightSubs, 1, false } };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "group " << row.type << " count " << row.count);
        speakers().setSelectedSpeaker(product(QStringLiteral("KWD318SBW")));
        QMetaObject::invokeMethod(area, "addSpeakerToGroup", Q_ARG(QVariant, row.type));
        EXPECT_EQ(group(row.type)->count(), row.count);
        EXPECT_EQ(messageShown(), row.refused);
        if (row.refused) {
            EXPECT_EQ(message(), QStringLiteral("Only 2 allowed in this group"));
        }
        EXPECT_EQ(speakers().selectedSpeaker(), nullptr);
        closeMessage();
    }
}

// The right column holds the edit column for a selection in set-up and the
// strip in Go Live once the system has loudspeakers; it takes no room
// otherwise.
TEST_F(LoudspeakerPageTest, RightColumnFollowsModeAndSelection)
{
    using State = Vorp::ApplicationState;
    const struct
    {
        State::AppMode mode;
        bool placed;
        bool select;
        bool column;
        bool edit;
        bool strip;
    } rows[] = {
        { State::SetupMode, false, false, false, false, false },
        { State::SetupMode, false, true, true, true, false },
        { State::GoLiveMode, false, false, false, false, false },
        { State::GoLiveMode, true, false, true, false, true },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "mode " << row.mode << " placed " << row.placed << " select " << row.select);
        window.objects().applicationState().setAppMode(row.mode);
        if (row.placed && group(QmlEnums::LeftMain)->count() == 0)
            plan(QStringLiteral("KWD312"), QmlEnums::LeftMain);
        speakers().setSelectedSpeaker(row.select ? product(QStringLiteral("KWD315")) : nullptr);
        EXPECT_EQ(visible(item("speakerRightColumn")), row.column);
        EXPECT_EQ(item("speakerRightColumn")->width() > 0, row.column);
        EXPECT_EQ(visible(item("speakerEdit")), row.edit);
        EXPECT_EQ(visible(item("speakerMasterStrip")), row.strip);
        EXPECT_EQ(visible(item("speakerInstrumentListItem")), row.mode == State::SetupMode);
    }
}

// The equaliser panel of a monitor over the placement area: a press on the
// graph that adds no band stays in the panel (the placement area under it
// would select the system and swap the equaliser); with no band selected the
// read-outs are empty and, switched off, its flat bands unavailable.
TEST_F(LoudspeakerPageTest, EqualiserPanelKeepsItsClicks)
{
    using State = Vorp::ApplicationState;
    SpeakerModel* monitor = plan(QStringLiteral("KWD312"), QmlEnums::Monitor3);
    QQuickItem* panel = openEqualiser(monitor);
    ASSERT_NE(panel, nullptr);
    QQuickItem* graph = findItem(panel, "peqGraph");
    ASSERT_NE(graph, nullptr);
    const QString noText;
    EXPECT_EQ(findItem(panel, "gainReadout")->property("text").toString(), noText);
    EXPECT_EQ(findItem(panel, "freqReadout")->property("text").toString(), noText);
    EXPECT_FALSE(findItem(panel, "bandButton0")->isEnabled());

    // Near the top edge: far from the 0 dB line, no band is added.
    QuillonAppTest::click(quickWindow(), graph->mapToScene(QPointF(graph->width() / 2, 3)));
    EXPECT_EQ(speakers().selectedSpeaker(), monitor);
    EXPECT_EQ(speakers().selectedGroupType(), QmlEnums::None);
    EXPECT_EQ(window.objects().applicationState().pageState(), State::ChEQ);
    EXPECT_EQ(window.objects().applicationState().eqModel(), monitor->eqModel());
}

// A band edited from the panel as a user does it: the band buttons follow the
// loudspeaker shown at once and offer every band once it is switched on, a
// band picked shows its values, the faders drag
// it (without a binding warning, which fails the scene), the filter list
// opens with its types and sets one, FLATTEN fits its button and flattening
// leaves no value of the band behind.
TEST_F(LoudspeakerPageTest, EqualiserPanelEditsABand)
{
    SpeakerModel* first = plan(QStringLiteral("KWD312"), QmlEnums::Monitor3);
    SpeakerModel* second = plan(QStringLiteral("KWD312"), QmlEnums::Monitor3);
    first->eqModel()->setBandGain(0, 0.75);
    Vorp::EqModel& eq = *second->eqModel();
    eq.setBandGain(2, 0.25);
    QQuickItem* panel = openEqualiser(first);
    ASSERT_NE(panel, nullptr);
    const auto control = [&](const QByteArray& name) { return findItem(panel, name.constData()); };
    const auto available = [&](int band) { return control("bandButton" + QByteArray::number(band))->isEnabled(); };
    const auto text = [&](const char* name) { return control(name)->property("text").toString(); };
    EXPECT_TRUE(available(0));
    EXPECT_FALSE(available(2));

    // Another loudspeaker with as many bands shaped: its own buttons, at once.
    speakers().setSelectedSpeaker(second);
    ASSERT_EQ(window.objects().applicationState().eqModel(), &eq);
    EXPECT_FALSE(available(0));
    EXPECT_TRUE(available(2));
    // Nothing of the first loudspeaker's band stays in the read-outs.
    EXPECT_NE(text("gainReadout"), QStringLiteral("12.0 dB"));
    // Switched on, every band is there to pick, the flat ones too.
    QuillonAppTest::click(quickWindow(), centreOf(control("onOffSwitch")));
    ASSERT_FALSE(eq.getIsBypassed());
    for (int band = 0; band < 8; ++band) {
        EXPECT_TRUE(available(band)) << band;
    }

    QuillonAppTest::click(quickWindow(), centreOf(control("bandButton2")));
    ASSERT_EQ(eq.selectedBand(), 2);
    EXPECT_EQ(text("gainReadout"), QStringLiteral("-12.0 dB"));
    EXPECT_FALSE(text("freqReadout").isEmpty());

    // Each fader by a finger on its handle (the faders are touch areas): the
    // gain up, the frequency to the right.
    const auto dragHandle = [&](const char* fader, QPoint by) {
        QuillonAppTest::touchDrag(quickWindow(), qvariant_cast<QQuickItem*>(control(fader)->property("handle")), by);
        settle();
    };
    const double gain = eq.getBandGain(2);
    const double freq = eq.getBandFreq(2);
    dragHandle("gainFader", QPoint(0, -40));
    EXPECT_GT(eq.getBandGain(2), gain);
    EXPECT_EQ(text("gainReadout"),
        QStringLiteral("%1 dB").arg(-24 + 48 * control("gainFader")->property("value").toDouble(), 0, 'f', 1));
    dragHandle("freqFader", QPoint(60, 0));
    EXPECT_GT(eq.getBandFreq(2), freq);
    EXPECT_NEAR(eq.getBandGain(2), control("gainFader")->property("value").toDouble(), 1e-6);

    // The list opens with the three types; a click on one sets the band's.
    QQuickItem* filterType = control("filterType");
    ASSERT_TRUE(filterType->isEnabled());
    QuillonAppTest::click(quickWindow(), centreOf(filterType));
    QQuickItem* list = findItem(filterType, "dropDown");
    ASSERT_NE(list, nullptr);
    QQuickItem* highShelf = nullptr;
    // Open once every row is in sight.
    ASSERT_TRUE(waitUntil([&] {
        const QStringList shown = QuillonAppTest::shownTexts(list);
        highShelf = QuillonAppTest::itemShowing(list, QStringLiteral("HI SHELF"));
        return shown == QStringList({ "PARAMETRIC EQ", "LO SHELF", "HI SHELF" }) && highShelf != nullptr
            && list->height() + 0.5 >= 3 * highShelf->parentItem()->height();
    })) << QuillonAppTest::shownTexts(list).join(QLatin1Char('|')).toStdString()
        << " in " << list->height();
    settle();
    QuillonAppTest::click(quickWindow(), centreOf(highShelf));
    EXPECT_NEAR(eq.getBandFilterType(2), 0.2, 1e-9);
    EXPECT_EQ(filterType->property("selectedItem").toString(), QStringLiteral("HI SHELF"));
    EXPECT_FALSE(control("qSlider")->isEnabled());

    QQuickItem* flatten = control("flattenButton");
    EXPECT_EQ(flatten->property("text").toString(), QStringLiteral("FLATTEN"));
    EXPECT_LE(control("flattenLabel")->property("paintedWidth").toDouble(), flatten->width());
    QuillonAppTest::click(quickWindow(), centreOf(flatten));
    settle();
    EXPECT_TRUE(eq.isFlat());
    EXPECT_EQ(eq.selectedBand(), -1);
    EXPECT_FALSE(available(2));
    for (const char* readout : { "gainReadout", "freqReadout", "qReadout" })
        EXPECT_EQ(text(readout), QString()) << readout;
    EXPECT_EQ(filterType->property("selectedItem").toString(), QString());
    EXPECT_FALSE(control("gainFader")->isEnabled());
}

// Each page of the strip's buttons slides its panel in over the placement
// area, which keeps its left strip in sight, and the others out past its right
// edge; a change of mixer mode goes back to the plain page.
TEST_F(LoudspeakerPageTest, PanelsSlideInByPage)
{
    QQuickItem* area = item("centralArea");
    ASSERT_NE(area, nullptr);
    // The panel stands where its page puts it, no longer moving.
    const auto placed = [&](const char* panel, bool shown) {
        QQuickItem* target = item(panel);
        const qreal x = shown ? area->width() - target->width() : area->width();
        return waitUntil([&] {
            return qFuzzyCompare(target->x() + 1, x + 1) && target->isVisible() == shown
                && !findItem(area, (QByteArray(panel) + "Slider").constData())->property("sliding").toBool();
        });
    };
    using State = Vorp::ApplicationState;
    const struct
    {
        State::PageState page;
        const char* shown;
    } rows[] = { { State::GroupEQ, "eqPanel" }, { State::ChEQ, "eqPanel" }, { State::GroupDelay, "delayPanel" },
        { State::SpeakerSetting, "settingsPanel" }, { State::Speakers, nullptr } };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.page);
        window.objects().applicationState().setPageState(row.page);
        for (const char* panel : { "eqPanel", "delayPanel", "settingsPanel" }) {
            const bool shown = row.shown != nullptr && qstrcmp(row.shown, panel) == 0;
            EXPECT_EQ(item(panel)->property("shown").toBool(), shown) << panel;
            EXPECT_TRUE(placed(panel, shown)) << panel << " at " << item(panel)->x();
        }
        EXPECT_GT(area->width() - item("eqPanel")->width(), 0);
    }
    window.objects().applicationState().setPageState(State::GroupDelay);
    window.objects().applicationState().setInMixerMode(true);
    window.objects().applicationState().setInMixerMode(false);
    EXPECT_EQ(window.objects().applicationState().pageState(), State::Speakers);
}

// In set-up the selected loudspeaker carries the locate mark while it is
// online, in its group and in the Found list, and its locate follows: on
// again when it comes online, off when the list's mark goes.
TEST_F(LoudspeakerPageTest, LocateFollowsTheMarks)
{
    SpeakerModel* discovered = discover("KWD312");
    ASSERT_NE(discovered, nullptr);
    // A discovered loudspeaker is connected: its locate goes out.
    struct Connected
    {
        explicit Connected(Vorp::ServiceLocator* at)
            : locator(at)
        { }
        Vorp::ServiceLocator* locator;
        Vorp::NetworkingLink* previous = locator->networkingLink();
        QuillonAppTest::ScriptedLink link;
        QuillonAppTest::RecordingCommandResponse commands;
        ~Connected() { locator->setNetworkingLink(previous); }
    } connected { window.objects().locator() };
    connected.link.commands = &connected.commands;
    connected.link.connections[discovered->device()->getDeviceId()] = connected.commands.addConnection();
    connected.locator->setNetworkingLink(&connected.link);
    speakers().dropFoundSpeaker(discovered, group(QmlEnums::LeftMain), 0);
    keepOwnSettings();
    settle();
    speakers().setSelectedSpeaker(discovered);
    QQuickItem* leftMain = item("leftMain");
    settle();
    QQuickItem* star = findItem(slot(leftMain, 0), "locateStar");
    EXPECT_TRUE(visible(star));
    discovered->setDeviceStatus(false);
    discovered->setLocateOn(false);
    EXPECT_FALSE(visible(star));

    discovered->setDeviceStatus(true);
    EXPECT_TRUE(visible(star));
    EXPECT_TRUE(discovered->locateOn());

    // The list marks the pressed entry, the one the list selected.
    QuillonAppTest::click(quickWindow(), centreOf(listEntry(0)));
    QuillonAppTest::click(quickWindow(), centreOf(listEntry(0)));
    ASSERT_EQ(speakers().selectedSpeaker(), discovered);
    QQuickItem* mark = findItem(listEntry(0), "locateMark");
    discovered->setProperty("isNodeOnline", true);
    EXPECT_TRUE(visible(mark));
    discovered->setLocateOn(false);
    discovered->setProperty("isNodeOnline", false);
    discovered->setProperty("isNodeOnline", true);
    EXPECT_TRUE(discovered->locateOn());
    discovered->setProperty("isNodeOnline", false);
    EXPECT_FALSE(visible(mark));
    EXPECT_FALSE(discovered->locateOn());
}

// The onboarding's placing step drops the list's first entry into the group
// that takes it, only while that group is empty.
TEST_F(LoudspeakerPageTest, OnboardingPlacesTheFirstEntryIntoAnEmptyGroup)
{
    Vorp::OnBoardingWizard* wizard = Vorp::OnBoardingWizard::instance();
    wizard->reset();
    wizard->show(QStringLiteral("OB_SPEAKER_PLACED"), true);
    ASSERT_EQ(group(QmlEnums::LeftMain)->count(), 1);
    EXPECT_EQ(group(QmlEnums::LeftMain)->groupDeviceAt(0)->modelName(), QStringLiteral("KWD312"));

    wizard->reset();
    wizard->show(QStringLiteral("OB_SPEAKER_PLACED"), true);
    EXPECT_EQ(group(QmlEnums::LeftMain)->count(), 1);
}

// The placing step with a discovered subwoofer first in the Found list: it
// goes to the left subs, where the tip points, not to the mains. The tip
// stays back, under the question whether the placed loudspeaker takes its
// group's settings, until it is answered.
TEST_F(LoudspeakerPageTest, OnboardingPointsAtTheGroupThePlacedLoudspeakerWentTo)
{
    ASSERT_NE(discoverOnTheFoundPanel("KWD318SBW"), nullptr);
    QObject* tip = window.find("onboardingBase");
    ASSERT_NE(tip, nullptr);
    tip->setProperty("fadeDuration", 1);
    Vorp::OnBoardingWizard* wizard = Vorp::OnBoardingWizard::instance();
    wizard->reset();
    wizard->show(QStringLiteral("OB_SPEAKER_PLACED"), true);
    ASSERT_EQ(group(QmlEnums::LeftSubs)->count(), 1);
    EXPECT_EQ(group(QmlEnums::LeftMain)->count(), 0);
    ASSERT_TRUE(waitUntil([&] { return visible(tip); }));
    auto* target = tip->property("hilitItem").value<QQuickItem*>();
    EXPECT_EQ(target, item("leftSubs"));

    QObject* question = window.find("pushpullclear");
    ASSERT_TRUE(waitUntil([&] { return visible(question); }));
    EXPECT_TRUE(waitUntil([&] { return tip->property("opacity").toDouble() == 0; }));
    EXPECT_LT(tip->property("z").toDouble(), question->property("z").toDouble());
    keepOwnSettings();
    EXPECT_TRUE(waitUntil([&] { return tip->property("opacity").toDouble() == 1; }));
    EXPECT_TRUE(visible(tip));
    wizard->reset();
}
