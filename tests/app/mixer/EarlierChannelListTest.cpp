/*
 * Loads QML text into a scene, then tests a device panel, an expander button, ordering grips and a
 * strip list through mouse events, property reads and grabbed frames. The first two fixtures give
 * the QML an object with the id mixerModel, whose functions log calls or return labels; the last
 * fixture works on the real model from StripSceneFixture. Items are found by objectName, so load()
 * must succeed before any lookup, and renaming an object in the QML text breaks the tests that
 * search for it.
 */
#include "StripSceneFixture.h"

#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtTest/QSignalSpy>

using namespace MixerChannelsTest;
using QuillonAppTest::centreOf;
using QuillonAppTest::findItem;

namespace {

// The earlier list screens and their strip buttons, which no screen places,
// each in a window of its own with a stand-in for the mixer model.
class EarlierControlTest : public ::testing::Test
{
protected:
    // Puts the items inside a 1366 x 768 root and returns that root, or null if the text does not
    // load. Waiting for the first frame gives the items their layout before a test measures or
    // clicks them.
    QQuickItem* load(const QByteArray& items)
    {
        QObject* root
            = scene.loadText("import QtQuick 2.15\nimport \"panels\"\nimport \"controls\"\nimport \"Unplaced\"\n"
                             "Item { width: 1366; height: 768\n"
                + items + "\n}\n");
        if (root)
            scene.waitForFirstFrame();
        return qobject_cast<QQuickItem*>(root);
    }

    // Gives null for an unknown name, which the panel tests use to prove that a jack does not
    // exist.
    QQuickItem* item(const char* name) const { return findItem(qobject_cast<QQuickItem*>(scene.root()), name); }
    // A QtObject is no visual item, so it is searched for among the QObject children instead of
    // with findItem().
    QObject* stub() const { return scene.root()->findChild<QObject*>(QStringLiteral("mixerStub")); }
    void click(QQuickItem* at) const { scene.click(centreOf(at).toPoint()); }
    // The spy is created before update() so that the swap cannot be missed. If no frame is swapped
    // within 2000 ms, the picture is grabbed all the same.
    QImage nextFrame() const
    {
        QSignalSpy swapped(scene.window(), &QQuickWindow::frameSwapped);
        scene.window()->update();
        swapped.wait(2000);
        return scene.grab();
    }

    QuillonAppTest::QmlScene scene;
};

// A mixer model of n inputs and a aux buses, labels "In 1" .. and "Mon 1" ..
QByteArray devicePanel(int inputs, int aux, bool withAuxLabels)
{
    QByteArray qml = "QtObject { id: mixerModel; objectName: 'mixerStub'\n"
                     "  property int numInputs: "
        + QByteArray::number(inputs) + "; property int numAux: " + QByteArray::number(aux) + "\n";
    // Eight labels are given whatever the number of aux buses. With aux 2, a panel that made a
    // jack for each label would fail the check that auxJack3 is absent.
    if (withAuxLabels)
        qml += "  property var auxLabels: ['Mon 1', 'Mon 2', 'Mon 3', 'Mon 4', 'Mon 5', 'Mon 6', 'Mon 7', 'Mon 8']\n";
    qml += "  function inputLabel(i) { return 'In ' + (i + 1) } }\n"
           "MixerDevicePanel { objectName: 'devicePanel' }\n";
    return qml;
}

TEST_F(EarlierControlTest, DevicePanelLaysOutTheJacksOfEachMixerType)
{
    struct Case
    {
        int inputs, aux;
        int firstRow; // inputs in the first row; the rest in the second
    };
    // Half of the inputs belong in each row: with 12 inputs, jacks 1 to 6 share one y and jacks 7
    // to 12 a greater one.
    const Case cases[] = { { 8, 2, 4 }, { 12, 4, 6 }, { 20, 8, 10 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inputs);
        ASSERT_NE(load(devicePanel(c.inputs, c.aux, true)), nullptr);
        const qreal firstRowY = item("inputJack1")->mapToScene(QPointF()).y();
        // Negative until the first jack of the second row is met; that jack sets the y which the
        // later ones must match.
        qreal secondRowY = -1;
        for (int i = 1; i <= c.inputs; ++i) {
            QQuickItem* jack = item(QByteArray("inputJack" + QByteArray::number(i)).constData());
            ASSERT_NE(jack, nullptr) << i;
            EXPECT_EQ(jack->property("label").toString(), QStringLiteral("In %1").arg(i));
            EXPECT_EQ(jack->property("number").toInt(), i);
            const qreal y = jack->mapToScene(QPointF()).y();
            if (i <= c.firstRow) {
                EXPECT_EQ(y, firstRowY) << i;
            } else {
                EXPECT_GT(y, firstRowY) << i;
                if (secondRowY < 0)
                    secondRowY = y;
                EXPECT_EQ(y, secondRowY) << i;
            }
        }
        // One past the last input must not exist, which proves the count is exact and not just
        // large enough.
        EXPECT_EQ(item(QByteArray("inputJack" + QByteArray::number(c.inputs + 1)).constData()), nullptr);
        for (int a = 1; a <= c.aux; ++a) {
            QQuickItem* jack = item(QByteArray("auxJack" + QByteArray::number(a)).constData());
            ASSERT_NE(jack, nullptr) << a;
            EXPECT_EQ(jack->property("label").toString(), QStringLiteral("Mon %1").arg(a));
            EXPECT_EQ(jack->property("number").toInt(), a);
        }
        EXPECT_EQ(item(QByteArray("auxJack" + QByteArray::number(c.aux + 1)).constData()), nullptr);
        EXPECT_EQ(item("leftMainsJack")->property("label").toString(), QStringLiteral("LEFT MAINS"));
        EXPECT_EQ(item("rightMainsJack")->property("label").toString(), QStringLiteral("RIGHT MAINS"));
    }
}

// The real model has no aux labels: the jacks stay unlabelled, quietly.
TEST_F(EarlierControlTest, DevicePanelWithoutAuxLabels)
{
    ASSERT_NE(load(devicePanel(12, 4, false)), nullptr);
    EXPECT_EQ(item("auxJack1")->property("label").toString(), QString());
    EXPECT_EQ(item("auxJack4")->property("label").toString(), QString());
}

TEST_F(EarlierControlTest, DevicePanelSelectsTheJackClicked)
{
    ASSERT_NE(load(devicePanel(12, 4, true)), nullptr);
    QQuickItem* panel = item("devicePanel");
    // The expected numbers are the state after each click in turn, so order matters: an input
    // click leaves the output selection alone and the other way round. Inputs count from 0, so
    // inputJack3 gives 2. Outputs put the mains first at 0 and 1, so auxJack4 gives 5. An output
    // of -1 means none has been selected yet.
    const struct
    {
        const char* jack;
        int input, output;
    } clicks[] = {
        { "inputJack3", 2, -1 },
        { "leftMainsJack", 2, 0 },
        { "rightMainsJack", 2, 1 },
        { "auxJack1", 2, 2 },
        { "inputJack12", 11, 2 },
        { "auxJack4", 11, 5 },
    };
    for (const auto& c : clicks) {
        SCOPED_TRACE(c.jack);
        click(findItem(item(c.jack), "jackRim"));
        EXPECT_EQ(panel->property("selectedInput").toInt(), c.input);
        EXPECT_EQ(panel->property("selectedOutput").toInt(), c.output);
        EXPECT_TRUE(item(c.jack)->property("isSelected").toBool());
    }
    // A new choice replaces the former one of its kind: inputJack12 took over from inputJack3, and
    // auxJack4 from auxJack1.
    EXPECT_FALSE(item("inputJack3")->property("isSelected").toBool());
    EXPECT_FALSE(item("auxJack1")->property("isSelected").toBool());
}

TEST_F(EarlierControlTest, ExpanderFlipsTheKitAndItsArrow)
{
    // Three separate records show what one click does: isExpanded on the kit, the log of expand()
    // calls on the model, and the count of btnClicked signals.
    ASSERT_NE(load(R"qml(
    QtObject { id: mixerModel; objectName: 'mixerStub'
        property string log
        function expand(strip) { log += strip.objectName + ';' } }
    QtObject { id: kit; objectName: 'kit'; property bool isExpanded: false
        function setIsExpanded(on) { isExpanded = on } }
    ChExpanderButton { objectName: 'expander'; x: 100; y: 100; width: 60; height: 60; strip: kit
        property int clicks: 0
        onBtnClicked: ++clicks }
)qml"),
        nullptr);
    QQuickItem* button = item("expander");
    QQuickItem* arrow = item("expanderArrow");
    QObject* kit = scene.root()->findChild<QObject*>(QStringLiteral("kit"));
    // Cyan pixels in the arrow's leftmost and rightmost columns: a right
    // arrow is tall at its left edge and a point at its right.
    auto edges = [&](const QImage& image) {
        // Scene coordinates serve directly as pixel positions in the image, which holds at a
        // device pixel ratio of 1.
        const QRect box = arrow->mapRectToScene(QRectF(0, 0, arrow->width(), arrow->height())).toAlignedRect();
        auto column = [&](int x) {
            int n = 0;
            for (int y = box.top(); y <= box.bottom(); ++y) {
                const QColor pixel(image.pixel(x, y));
                // The comparison adds 1 or 0. Its limits are wide rather than one exact colour, so
                // blended pixels at the arrow's edge can count too.
                n += pixel.red() < 128 && pixel.blue() > 150;
            }
            return n;
        };
        // Reads one pixel inside each side, because toAlignedRect() rounds outwards and the
        // outermost column may lie partly beyond the arrow.
        return std::make_pair(column(box.left() + 1), column(box.right() - 1));
    };

    const bool open[] = { true, false };
    int clicks = 0;
    for (bool expect : open) {
        SCOPED_TRACE(expect);
        click(button);
        ++clicks;
        EXPECT_EQ(kit->property("isExpanded").toBool(), expect);
        EXPECT_EQ(button->property("pointsLeft").toBool(), expect);
        EXPECT_EQ(button->property("clicks").toInt(), clicks);
        // An open kit has the arrow pointing left, so its tall side is on the right. The factor 3
        // asks for a clear difference, and an arrow that was not drawn fails too, since 0 is not
        // greater than 0.
        const auto [left, right] = edges(nextFrame());
        if (expect)
            EXPECT_GT(right, 3 * left);
        else
            EXPECT_GT(left, 3 * right);
    }
    // expand() is called on closing as well as on opening.
    EXPECT_EQ(stub()->property("log").toString(), QStringLiteral("kit;kit;"));
}

// Five strips 100 wide from x 50; the grip of strip 2 is dragged. Dividers at
// a quarter and three quarters of each strip: gaps lie in [0,25), [75,125) ..
// [475,500) of the list, strip middles in [25,75) .. [425,475).
class OrderingTest : public EarlierControlTest
{
protected:
    void SetUp() override
    {
        // moveChannel() and dropChannel() only write to the log, so the rows keep their order and
        // one loaded list can serve many drags. A failed load is fatal here, and googletest then
        // skips the test body, which would otherwise use a null list.
        ASSERT_NE(load(R"qml(
    QtObject { id: mixerModel; objectName: 'mixerStub'; property bool editMixer: true
        property string log
        function moveChannel(a, b) { log += 'move ' + a + ' ' + b + ';' }
        function dropChannel(a, b) { log += 'drop ' + a + ' ' + b + ';' } }
    ListView { id: stripList; objectName: 'list'; x: 50; y: 50; width: 500; height: 200
        orientation: ListView.Horizontal; interactive: false
        property int hoverSlotIndex: -1
        property int hoverChannelIndex: -1
        model: 5
        delegate: Rectangle { objectName: 'qmlMixerChannelRectangle'; width: 100; height: 200; color: 'transparent'
            MouseArea { objectName: 'strip' + index; anchors.fill: parent
                property int clicks: 0
                onClicked: ++clicks }
            ChOrderingButton { objectName: 'grip' + index; list: stripList; width: 40; height: 20
                anchors.bottom: parent.bottom; anchors.horizontalCenter: parent.horizontalCenter } } }
)qml"),
            nullptr);
        list = item("list");
    }

    // Takes x from the list's left edge, at half its height of 200. As the list sits at x 50,
    // inList(10) is x 60 in the scene.
    QPointF inList(qreal x) const { return list->mapToScene(QPointF(x, 100)); }
    QString log() const { return stub()->property("log").toString(); }

    QQuickItem* list = nullptr;
};

TEST_F(OrderingTest, TargetsByDividers)
{
    // x is where the pointer is dragged to. slot and strip are the hover indexes expected while
    // the button is still down, with -1 for none, and call is the log expected after release,
    // empty when the drop changes nothing.
    struct Case
    {
        qreal x;
        int slot, strip;
        const char* call;
    };
    // At x 400 the pointer is in the gap [375,425), which is slot 4. Taking row 2 out moves the
    // later rows one place left, so the call names row 3. To the left nothing shifts: x 100 is
    // slot 1 and the call names row 1.
    const Case cases[] = {
        { 10, 0, -1, "move 2 0;" }, // before the first strip
        { 30, -1, 0, "drop 2 0;" }, // the first strip's middle
        { 74, -1, 0, "drop 2 0;" }, { 100, 1, -1, "move 2 1;" }, // one gap to the left
        { 150, -1, 1, "drop 2 1;" }, { 210, -1, -1, "" }, // the gaps beside the dragged strip
        { 250, -1, -1, "" }, // the dragged strip itself
        // Right of it, the strip lands in the gap shown: the rows between close up.
        { 300, -1, -1, "" }, { 350, -1, 3, "drop 2 3;" }, { 400, 4, -1, "move 2 3;" },
        { 490, 5, -1, "move 2 4;" }, // after the last strip
    };
    QQuickItem* grip = item("grip2");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        // Emptied for each case, so that the log holds the calls of one drag only.
        stub()->setProperty("log", QString());
        // The false leaves the button pressed, so the hover indexes can be read in mid-drag. The
        // release is sent separately at the same point.
        QuillonAppTest::dragIn(scene.window(), centreOf(grip), inList(c.x), false);
        EXPECT_EQ(grip->property("draggedRow").toInt(), 2);
        EXPECT_EQ(list->property("hoverSlotIndex").toInt(), c.slot);
        EXPECT_EQ(list->property("hoverChannelIndex").toInt(), c.strip);
        QuillonAppTest::send(scene.window(), QEvent::MouseButtonRelease, inList(c.x));
        EXPECT_EQ(log(), QString::fromLatin1(c.call));
        // Both indexes go back to -1 after any release, even one that made no call; otherwise the
        // list would keep showing a drop place.
        EXPECT_EQ(list->property("hoverSlotIndex").toInt(), -1);
        EXPECT_EQ(list->property("hoverChannelIndex").toInt(), -1);
    }
}

TEST_F(OrderingTest, ClicksReachTheStripAndOnlyEditModeShowsTheGrip)
{
    // The grip lies over the strip's own MouseArea. A press without a drag must still count as a
    // click on the strip and must not move or drop a channel.
    click(item("grip1"));
    EXPECT_EQ(item("strip1")->property("clicks").toInt(), 1);
    EXPECT_EQ(log(), QString());
    stub()->setProperty("editMixer", false);
    EXPECT_FALSE(item("grip1")->isVisible());
}

// The earlier list on the real model: strips at a share of the width, the
// drop place and the grouping frame.
class EarlierStripListTest : public StripSceneFixture
{
protected:
    void SetUp() override
    {
        // The base fixture has to be set up before place() and load() are used. Channels 0 and 1
        // get their instruments ahead of loading, so the list finds them when it is created.
        StripSceneFixture::SetUp();
        place(0, Vorp::InstrumentBase::Female, Vorp::InstrumentBase::Vocal);
        place(1, Vorp::InstrumentBase::Kick, Vorp::InstrumentBase::Drums);
        sent();
        // The host imports no panels: the list comes through a loader.
        ASSERT_TRUE(load("Loader { width: 1000; height: 600; source: 'Unplaced/MixerChannels.qml' }\n"));
        list = item("scrollView");
    }

    // Finds a row by position, as the order of the content item's children need not be the row
    // order. With strips 143 wide, row 1 is the child at x 143; rounding absorbs small fractions.
    // The result is null if no strip stands there.
    QQuickItem* slot(int row) const
    {
        QQuickItem* found = nullptr;
        for (QQuickItem* child : list->property("contentItem").value<QQuickItem*>()->childItems())
            if (child->objectName() == QLatin1String("qmlMixerChannelRectangle")
                && qRound(child->x()) == qRound(row * child->width()))
                found = child;
        return found;
    }

    // Stays null if the loaded screen has no item called scrollView, so the test checks it first.
    QQuickItem* list = nullptr;
};

TEST_F(EarlierStripListTest, StripWidthsDropPlaceAndGroupFrame)
{
    ASSERT_NE(list, nullptr);
    // Edit mode comes last and stays on, so the checks after the loop work with the wider strips.
    for (bool edit : { false, true }) {
        SCOPED_TRACE(edit);
        model->setEditMixer(edit);
        settle();
        // Looked up anew in each pass, after settle(), because slot() depends on the current strip
        // width.
        QQuickItem* first = slot(0);
        ASSERT_NE(first, nullptr);
        // In the 1000 wide loader this makes 143 in edit mode and 125 otherwise.
        EXPECT_DOUBLE_EQ(first->width(), 1000 * (edit ? 0.143 : 0.125));
        EXPECT_DOUBLE_EQ(first->height(), 600 * 0.98);
    }
    QQuickItem* second = slot(1);
    ASSERT_NE(second, nullptr);
    QQuickItem* strip = second->property("strip").value<QQuickItem*>();
    EXPECT_EQ(strip->property("channel").value<QObject*>(), model->channelAt(1));
    EXPECT_DOUBLE_EQ(strip->x(), 0);
    // Slot 1 is the gap before row 1. The strip moves right inside its delegate by a third of the
    // width, about 47.7 of 143, which opens the drop place.
    list->setProperty("hoverSlotIndex", 1);
    EXPECT_DOUBLE_EQ(strip->x(), second->width() / 3);
    // A hovered gap alone must not show the grouping frame; that depends on hoverChannelIndex, and
    // only the row it names shows the frame.
    EXPECT_FALSE(within(second, "groupHoverMarker")->isVisible());
    list->setProperty("hoverChannelIndex", 1);
    EXPECT_TRUE(within(second, "groupHoverMarker")->isVisible());
    EXPECT_FALSE(within(slot(0), "groupHoverMarker")->isVisible());
}

} // namespace
