/*
 * Loads one piece of loudspeaker page QML at a time (channel strip, edit column or device menu)
 * and compares what its items show with what the speaker model holds. The shared fixture places
 * four loudspeakers; a test then changes the selection or a property and finds the items by object
 * name. Changes are checked in both directions: writes on an item must reach the model, and model
 * changes must reach the items. One test follows a fader edit further, through the autosave into a
 * JSON file.
 */
#include "SceneChecks.h"
#include "SpeakerScreenFixture.h"
#include "core/ApplicationFolders.h"
#include "mixerlink/MixerConnect.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include "equaliser/PEQGraph.h"

#include <functional>
#include <ostream>

using Vorp::ApplicationState;
using Vorp::QmlEnums;
using Vorp::SpeakerModel;

namespace {

// The right column of the loudspeaker page and the device menu, with two
// mains, a subwoofer and a monitor placed.
class SpeakerColumnTest : public QuillonAppTest::SpeakerScreenFixture
{
protected:
    // The monitor is the same model as the left main, so any difference the strip shows between
    // those two comes from their places. Editing is switched off after the last placement, so
    // tests start outside edit mode.
    SpeakerColumnTest()
    {
        left = placed(SpeakerModel::KWD312, QmlEnums::LeftMain);
        right = placed(SpeakerModel::KWD315, QmlEnums::RightMain);
        sub = placed(SpeakerModel::KWD318SB_W, QmlEnums::LeftSubs);
        monitor = placed(SpeakerModel::KWD312, QmlEnums::Monitor3);
        model().setEditSpeakers(false);
    }

    // Items below an item in the scene, delegates included, that pass.
    static QList<QQuickItem*> itemsBelow(QQuickItem* top, const std::function<bool(QQuickItem*)>& pass)
    {
        // Depth first, each item before its own children, in childItems() order. Callers compare
        // the result with ordered lists, so this order matters. The top item itself is not tested,
        // and the search goes on below an item that passed.
        QList<QQuickItem*> found;
        // A std::function held by name, because a plain lambda could not call itself.
        std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
            for (QQuickItem* below : item->childItems()) {
                if (pass(below))
                    found << below;
                walk(below);
            }
        };
        walk(top);
        return found;
    }

    SpeakerModel* left = nullptr;
    SpeakerModel* right = nullptr;
    SpeakerModel* sub = nullptr;
    SpeakerModel* monitor = nullptr;
};

// The selection may be made before or after loading: the curve test selects first, the other strip
// tests load first.
class StripTest : public SpeakerColumnTest
{
protected:
    QObject* loadStrip() { return load("SpeakersChannelStrip { width: 157; height: 700 }"); }
    // A property the item lacks would read as false, so the rows expecting true are what prove the
    // name right.
    bool active(const char* button) { return object(button)->property("active").toBool(); }
};

// One selection and what the strip must show for it. A speaker of 0 selects by groupType; with any
// other value groupType is ignored.
struct Selection
{
    // Also becomes the suffix of the test's name, so it must be unique and made of letters, digits
    // or underscores.
    const char* name;
    int groupType;
    // Else a loudspeaker by its place: 1 left main, 2 monitor.
    int speaker;
    // Null means the selected loudspeaker's own name, known only at run time. An empty string is a
    // real expectation: no title.
    const char* title;
    bool enabled;
    bool setting;
    bool eq;
    bool delay;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in Selection's namespace.
// Without it a failing row is printed as raw bytes.
void PrintTo(const Selection& s, std::ostream* os)
{
    *os << s.name;
}

// WithParamInterface only adds the parameter; the fixture already brings in testing::Test, which
// TestWithParam would add a second time.
class StripSelectionTest : public StripTest, public testing::WithParamInterface<Selection>
{
};

TEST_P(StripSelectionTest, TitleAndButtons)
{
    const Selection& s = GetParam();
    ASSERT_NE(loadStrip(), nullptr);
    if (s.speaker != 0)
        model().setSelectedSpeaker(s.speaker == 1 ? left : monitor);
    else
        model().setSelectedGroupType(s.groupType);

    // Read after the selection is made: the loudspeaker rows have a null title and need
    // selectedSpeaker() to be set by now.
    const QString title = s.title ? QString::fromUtf8(s.title) : model().selectedSpeaker()->name();
    EXPECT_EQ(text(object("typeTxt")), title);
    EXPECT_EQ(window.scene().root()->property("enabled").toBool(), s.enabled);
    EXPECT_EQ(active("settingBtn"), s.setting);
    EXPECT_EQ(active("speakerEQButton"), s.eq);
    EXPECT_EQ(active("delayBtn"), s.delay);
    // The hint shows only while a button cannot act.
    EXPECT_EQ(item(object("delayBtn"), "hintText")->isVisible(), !s.delay);
}

// Settings belong to single loudspeakers and delay to the mains and subs groups. EQ is active for
// the system and the monitor but not for the left main, although both loudspeakers are the same
// model.
INSTANTIATE_TEST_SUITE_P(Selections, StripSelectionTest,
    testing::Values(Selection { "Nothing", QmlEnums::None, 0, "", false, false, false, false },
        Selection { "System", QmlEnums::SystemGroup, 0, "SYSTEM", true, false, true, false },
        Selection { "Mains", QmlEnums::MainsLR, 0, "L/R MAINS", true, false, false, true },
        Selection { "Subs", QmlEnums::SubsLR, 0, "L/R SUBS", true, false, false, true },
        Selection { "MainLoudspeaker", QmlEnums::None, 1, nullptr, true, true, false, false },
        Selection { "MonitorLoudspeaker", QmlEnums::None, 2, nullptr, true, true, true, false }),
    [](const testing::TestParamInfo<Selection>& info) { return info.param.name; });

TEST_F(StripTest, ButtonsToggleTheirPages)
{
    ASSERT_NE(loadStrip(), nullptr);
    // With a loudspeaker selected the settings button can act; the first click opens its page and
    // the second returns to Speakers.
    model().setSelectedSpeaker(left);
    appState().setPageState(ApplicationState::Speakers);
    click(item("settingBtn"));
    EXPECT_EQ(appState().pageState(), ApplicationState::SpeakerSetting);
    click(item("settingBtn"));
    EXPECT_EQ(appState().pageState(), ApplicationState::Speakers);

    // A group swaps the roles: delay can act and settings cannot, so the last click must leave
    // GroupDelay open.
    model().setSelectedGroupType(QmlEnums::MainsLR);
    click(item("delayBtn"));
    EXPECT_EQ(appState().pageState(), ApplicationState::GroupDelay);
    // A button that cannot act opens nothing.
    click(item("settingBtn"));
    EXPECT_EQ(appState().pageState(), ApplicationState::GroupDelay);
}

// The EQ button draws the selection's curve small: one column per pixel.
TEST_F(StripTest, TheEqButtonDrawsTheCurveOfTheSelection)
{
    // The monitor is a selection for which the EQ button is active.
    model().setSelectedSpeaker(monitor);
    ASSERT_NE(loadStrip(), nullptr);
    auto* graph = qobject_cast<Vorp::PEQGraph*>(object("eqButtonGraph"));
    ASSERT_NE(graph, nullptr);
    EXPECT_GT(graph->width(), 0);
    // The width is cut to whole pixels: 140.6 would give 140 columns, and so 141 rows below.
    EXPECT_EQ(graph->horizontalDivisions(), int(graph->width()));
    window.scene().grab();
    // A row per column and one for the right edge; without columns there was one.
    EXPECT_EQ(graph->curves().size(), std::size_t(graph->horizontalDivisions()) + 1);
}

// The fader goes to the group while one is selected and to the loudspeaker
// otherwise; a report moving it writes nothing.
TEST_F(StripTest, FaderGoesToTheSelection)
{
    ASSERT_NE(loadStrip(), nullptr);
    QObject* fader = object("fadermeter");
    QQuickItem* slider = item("gainSlider");
    // Kept to show later that moving one fader leaves the other loudspeakers' gains alone.
    const double subGain = sub->gain();
    const double rightGain = right->gain();

    model().setSelectedSpeaker(left);
    EXPECT_DOUBLE_EQ(real(fader, "faderNormInternalVal"), left->gain());
    // Imitates a drag: the value changes while the slider is pressed. The report at the end of the
    // test arrives with nothing pressed.
    slider->setProperty("pressed", true);
    fader->setProperty("faderNormInternalVal", 0.25);
    slider->setProperty("pressed", false);
    EXPECT_DOUBLE_EQ(left->gain(), 0.25);
    EXPECT_DOUBLE_EQ(right->gain(), rightGain);

    // The same fader now has to show the group's gain before it is moved, not the 0.25 left over
    // from the loudspeaker.
    model().setSelectedGroupType(QmlEnums::MainsLR);
    Vorp::GroupModel* mains = model().mainsLeftGroup();
    EXPECT_DOUBLE_EQ(real(fader, "faderNormInternalVal"), mains->gain());
    slider->setProperty("pressed", true);
    fader->setProperty("faderNormInternalVal", 0.5);
    slider->setProperty("pressed", false);
    EXPECT_DOUBLE_EQ(mains->gain(), 0.5);
    EXPECT_DOUBLE_EQ(sub->gain(), subGain);

    // A loudspeaker's own report moves its fader and writes nothing back.
    model().setSelectedSpeaker(right);
    right->setGain(0.125);
    // The stored gain may differ slightly from 0.125; the fader is then compared with the stored
    // value itself.
    EXPECT_NEAR(right->gain(), 0.125, 0.01);
    EXPECT_DOUBLE_EQ(real(fader, "faderNormInternalVal"), right->gain());
    // Still the 0.5 from the group step, so the report did not spill over to the mains.
    EXPECT_DOUBLE_EQ(mains->gain(), 0.5);
}

// A fader move reaches the system's files a short while later, without
// quitting: nothing is written before the delay has passed since the last
// change. A mixer setting waits for the same write.
TEST_F(StripTest, AnEditReachesTheDiskAfterTheDelay)
{
    ASSERT_NE(loadStrip(), nullptr);
    const QString systemPath = Vorp::dataFolder + QStringLiteral("/MySystems/Autosaved");
    ASSERT_TRUE(QDir().mkpath(systemPath));
    // Writes the file once directly, so that there is a stored gain to compare with before the
    // autosave acts.
    model().saveSystemData(systemPath);
    const QString file = systemPath + QStringLiteral("/speakers.json");
    // Reads the file afresh on every call. A missing file, text that does not parse or an absent
    // loudspeaker all give -1, which is no valid gain here, so waitUntil simply tries again.
    const auto storedGain = [&] {
        QFile stored(file);
        if (!stored.open(QIODevice::ReadOnly))
            return -1.0;
        for (const QJsonValue entry : QJsonDocument::fromJson(stored.readAll()).object().value("Speakers").toArray())
            if (entry.toObject().value("idString").toString() == left->idString())
                return entry.toObject().value("gain").toDouble();
        return -1.0;
    };
    const double before = storedGain();
    ASSERT_GE(before, 0.0);
    Vorp::SystemAutosave& autosave = window.objects().autosave();
    // A minute is far longer than the checks take, so the write cannot happen between the edit and
    // the look at the file.
    autosave.setDelay(60000);
    // Setting up changed the system too; whether its write is still waiting
    // depends on how fast the set-up ran. The edit below starts afresh.
    autosave.cancel();
    ASSERT_FALSE(autosave.pending());

    model().setSelectedSpeaker(left);
    QQuickItem* slider = item("gainSlider");
    slider->setProperty("pressed", true);
    object("fadermeter")->setProperty("faderNormInternalVal", 0.25);
    slider->setProperty("pressed", false);
    ASSERT_DOUBLE_EQ(left->gain(), 0.25);
    // Gives queued work a chance to run; the file must still hold the old gain afterwards.
    QCoreApplication::processEvents();
    EXPECT_TRUE(autosave.pending());
    EXPECT_EQ(storedGain(), before);

    // No further edit follows, so the new delay has to apply to the write already waiting.
    autosave.setDelay(0);
    // 0.25 is exact in binary and survives the trip through JSON, so a plain == is enough.
    EXPECT_TRUE(QuillonAppTest::waitUntil([&] { return storedGain() == 0.25; })) << storedGain();
    EXPECT_FALSE(autosave.pending());

    // Long again, or the write for the mixer command could be over before pending() is read.
    autosave.setDelay(60000);
    window.objects().mixerModel().mixerLink()->appendCommand("SETD^i.0.mix^0.5");
    EXPECT_TRUE(autosave.pending());
}

class EditColumnTest : public SpeakerColumnTest
{
protected:
    QObject* loadEdit() { return load("SpeakerEdit { width: 157; height: 600 }"); }

    // The pairs share one object name, so each value is looked up inside its own pair. isVisible()
    // also counts hidden parents, so a pair in a hidden column is left out.
    QStringList shownInfo()
    {
        QStringList values;
        for (QQuickItem* pair : itemsBelow(item("infoColumn"),
                 [](QQuickItem* i) { return i->objectName() == QStringLiteral("infoPair") && i->isVisible(); }))
            values << text(item(pair, "infoValue"));
        return values;
    }
};

TEST_F(EditColumnTest, AuxSelectorOnlyForMonitorsInMixerMode)
{
    ASSERT_NE(loadEdit(), nullptr);
    QQuickItem* aux = item("auxCombo");

    // A monitor alone is not enough; the selector appears once mixer mode is on as well.
    model().setSelectedSpeaker(monitor);
    EXPECT_FALSE(aux->isVisible());
    appState().setInMixerMode(true);
    EXPECT_TRUE(aux->isVisible());
    aux->setProperty("selectedIndex", 2);
    EXPECT_EQ(monitor->auxPort(), 2);

    // Mixer mode is still on, so it is the left main's place that hides the selector.
    model().setSelectedSpeaker(left);
    EXPECT_FALSE(aux->isVisible());
    // Back on the monitor, the selector shows its port.
    aux->setProperty("selectedIndex", 0);
    // The 0 was set while the left main was selected and must not have reached the monitor, whose
    // port is still 2.
    model().setSelectedSpeaker(monitor);
    EXPECT_EQ(aux->property("selectedIndex").toInt(), 2);
    EXPECT_EQ(text(object("typeStr")), monitor->modelName());
}

TEST_F(EditColumnTest, InformationShowsOnlyWhatIsKnown)
{
    left->setIpString(QStringLiteral("192.168.1.20"));
    left->setMacString(QStringLiteral("00:11:22:33:44:55"));
    ASSERT_NE(loadEdit(), nullptr);
    model().setSelectedSpeaker(left);
    EXPECT_EQ(shownInfo(), (QStringList { QStringLiteral("192.168.1.20"), QStringLiteral("00:11:22:33:44:55") }));
    // Each value is drawn whole inside the column.
    for (QQuickItem* value : itemsBelow(item("infoColumn"),
             [](QQuickItem* i) { return i->objectName() == QStringLiteral("infoValue") && i->isVisible(); })) {
        EXPECT_FALSE(value->property("truncated").toBool()) << text(value).toStdString();
        // Checked besides truncation, since text that is not elided can paint past its item. Half
        // a pixel allows for rounding.
        EXPECT_LE(value->property("paintedWidth").toDouble(), value->width() + 0.5) << text(value).toStdString();
    }

    left->setFwVersion(QStringLiteral("1.0.1.91"));
    // The version takes the first place, ahead of the address, without a new selection. value(0)
    // gives an empty string if the list is empty, so a failure stays a failed comparison.
    EXPECT_EQ(shownInfo().value(0), QStringLiteral("1.0.1.91"));
    EXPECT_TRUE(item("nameTxt")->isVisible());
}

class DeviceMenuTest : public SpeakerColumnTest
{
protected:
    DeviceMenuTest()
    {
        // The numbers matter to the placement test: the anchor's right edge is at 100 + 80 = 180
        // and the scene ends at 600.
        load("Item { width: 800; height: 600\n"
             "  Item { id: anchorItem; objectName: 'anchorItem'; x: 100; y: 500; width: 80; height: 80 }\n"
             "  DeviceMenu { id: menu; objectName: 'menu'; showMenu: true }\n"
             "}");
        menu = object("menu");
    }

    QStringList shownItems()
    {
        QStringList texts;
        // Entries are known by having an isCollapsed property. Without the isValid() test every
        // other item would read false and count as a shown entry.
        for (QQuickItem* entry : itemsBelow(item("menuItems"), [](QQuickItem* i) {
                 return i->property("isCollapsed").isValid() && !i->property("isCollapsed").toBool();
             }))
            texts << text(entry);
        return texts;
    }

    // Calls the menu's QML function, whose untyped parameters arrive as QVariant. A null group
    // becomes an empty variant, which QML sees as undefined: the menu opened from the list.
    void set(QObject* dropGroup)
    {
        QMetaObject::invokeMethod(menu, "set", Q_ARG(QVariant, QVariant::fromValue<QObject*>(object("anchorItem"))),
            Q_ARG(QVariant, dropGroup ? QVariant::fromValue(dropGroup) : QVariant()));
    }

    QObject* menu = nullptr;
};

TEST_F(DeviceMenuTest, ItemsFollowTheSituation)
{
    const QStringList fullRange { QStringLiteral("Add to Left Main"), QStringLiteral("Add to Right Main"),
        QStringLiteral("Add to Monitors"), QStringLiteral("Add to Monitor 2"), QStringLiteral("Add to Monitor 3"),
        QStringLiteral("Add to Monitor 4"), QStringLiteral("Add to Monitor 5"), QStringLiteral("Add to Monitor 6"),
        QStringLiteral("Add to Monitor 7"), QStringLiteral("Add to Monitor 8") };
    const QStringList positionsOfFirst { QStringLiteral("Move to position 2") };
    // With two left mains there is another position to move to. The left one was placed first, so
    // position 2 is the only move offered.
    SpeakerModel* secondLeft = placed(SpeakerModel::KWD312, QmlEnums::LeftMain);
    ASSERT_NE(secondLeft, nullptr);

    // A loudspeaker of the list: where it may go, and where it may move.
    set(nullptr);
    model().setSelectedSpeaker(left);
    EXPECT_EQ(shownItems(), fullRange + positionsOfFirst);

    model().setSelectedSpeaker(sub);
    EXPECT_EQ(shownItems(), (QStringList { QStringLiteral("Add to Left Subs"), QStringLiteral("Add to Right Subs") }));

    // A matched loudspeaker is placed already.
    model().setSelectedSpeaker(left);
    left->setWasMatched(true);
    EXPECT_EQ(shownItems(), positionsOfFirst);

    // Opened on a group: unmatching only an online, matched loudspeaker.
    set(model().mainsLeftGroup());
    // Matched but not yet online, so there is no Unmatch; opened on a group, the menu has no "Add
    // to" entries either.
    EXPECT_EQ(shownItems(), positionsOfFirst);
    left->setNodeOnline(true);
    EXPECT_EQ(shownItems(), QStringList { QStringLiteral("Unmatch") } + positionsOfFirst);
    // Still online: losing the match alone must remove the entry.
    left->setWasMatched(false);
    EXPECT_EQ(shownItems(), positionsOfFirst);
}

TEST_F(DeviceMenuTest, MoveToAPositionClearsTheSelection)
{
    SpeakerModel* secondLeft = placed(SpeakerModel::KWD312, QmlEnums::LeftMain);
    ASSERT_NE(secondLeft, nullptr);
    set(nullptr);
    model().setSelectedSpeaker(left);
    QList<QQuickItem*> moves = itemsBelow(
        item("menuItems"), [](QQuickItem* i) { return i->objectName() == QStringLiteral("positionItem"); });
    // Stops here on an empty list, because first() needs an element. Two loudspeakers leave one
    // other position.
    ASSERT_EQ(moves.size(), 1);
    click(moves.first());
    // The order was left, secondLeft before the click.
    EXPECT_EQ(model().mainsLeftGroup()->speakers()->deviceList(), (QList<SpeakerModel*> { secondLeft, left }));
    EXPECT_EQ(model().selectedSpeaker(), nullptr);
}

// The menu points at the item it is set to and stays inside its parent.
TEST_F(DeviceMenuTest, PlacedRightOfItsItem)
{
    model().setSelectedSpeaker(left);
    set(nullptr);
    auto* shown = qobject_cast<QQuickItem*>(menu);
    EXPECT_GT(shown->x(), 180);
    // The anchor's top is at 500, so a menu taller than 100 has to start higher than its item to
    // end by 600.
    EXPECT_LE(shown->y() + shown->height(), 600);
}

} // namespace
