#include "StripSceneFixture.h"

#include "mixer/ChannelInfo.h"
#include "mixer/MixerChModel.h"

#include <QtCore/QVariant>

using namespace Vorp;
using namespace MixerChannelsTest;
using QuillonAppTest::centreOf;

namespace {

// The chooser in the mixer's content area, on a connected wm16 whose first
// input holds a vocal.
class InstrumentChooserTest : public StripSceneFixture
{
protected:
    void SetUp() override
    {
        StripSceneFixture::SetUp();
        place(0, InstrumentBase::Female, InstrumentBase::Vocal);
        sent();
        ASSERT_TRUE(load());
        // The lists open at once: their rows take input only once in place.
        chooser()->setProperty("animationDuration", 0);
    }

    // Outside a tour, the chooser only follows the user.
    void tourSeen() const
    {
        for (const char* step : { "OB_ADD_INSTRUMENT", "OB_INSTRUMENT_TYPE", "OB_INSTRUMENT" })
            wizard()->setShown(QLatin1String(step), true);
    }

    static OnBoardingWizard* wizard() { return OnBoardingWizard::instance(); }
    MixerChModel* input(int i) const { return model->channelModelAt(i); }
    QQuickItem* chooser() const { return item("instrumentChooser"); }
    QQuickItem* addButton() const { return item("addinstrumentButton"); }
    QQuickItem* types() const { return item("instrumentListviewHolder"); }
    QQuickItem* typeList() const { return item("instrumentsListView"); }
    QQuickItem* instruments() const { return item("subListViewRect"); }
    int currentType() const { return typeList()->property("currentIndex").toInt(); }
    // A row's item, the list scrolled to show it first.
    static QQuickItem* rowOf(QQuickItem* list, int row)
    {
        const int contain = 4; // ListView.Contain
        QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, row), Q_ARG(int, contain));
        QQuickItem* found = nullptr;
        QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, found), Q_ARG(int, row));
        return found;
    }
    QQuickItem* typeIcon(int row) const { return within(rowOf(typeList(), row), "typeIcon"); }
    QQuickItem* instrumentArea(int row) const
    {
        return within(rowOf(item("instrumentsSubListView"), row), "instrumentArea");
    }
    void clickType(int row)
    {
        QQuickItem* icon = typeIcon(row);
        ASSERT_NE(icon, nullptr) << row;
        click(icon);
        settle();
    }
    void clickInstrument(int row)
    {
        QQuickItem* area = instrumentArea(row);
        ASSERT_NE(area, nullptr) << row;
        click(area);
        settle();
    }
    void clickAdd()
    {
        click(addButton());
        settle();
    }
    QObject* dragItem() const { return scene->root()->findChild<QObject*>(QStringLiteral("dragItem")); }
    // A press on an instrument, a drag sideways first (as a hand does: the
    // instrument list would take a vertical start as scrolling), to a point
    // of a strip, held there or dropped. The drag item tells the drop areas
    // it moved by a posted event: each move is followed by the event loop.
    void dragInstrument(int row, QQuickItem* target, bool release = true)
    {
        QQuickItem* area = instrumentArea(row);
        ASSERT_NE(area, nullptr);
        ASSERT_NE(target, nullptr);
        const QPointF from = centreOf(area);
        const QPointF aside = from + QPointF(60, 0);
        // The drag item's top left corner is what lands: a drag item's
        // height above the pointer.
        const QPointF to = centreOf(target) + QPointF(0, 50);
        QWindow* window = scene->window();
        QuillonAppTest::send(window, QEvent::MouseButtonPress, from);
        const int steps = 10;
        for (int i = 1; i <= 2 * steps; ++i) {
            const QPointF at
                = i <= steps ? from + (aside - from) * i / steps : aside + (to - aside) * (i - steps) / steps;
            QuillonAppTest::send(window, QEvent::MouseMove, at);
            QCoreApplication::processEvents();
        }
        if (release)
            QuillonAppTest::send(window, QEvent::MouseButtonRelease, to);
        settle();
    }
    void dragInstrument(int row, int input) { dragInstrument(row, strip(input)); }
    int filledStrips() const
    {
        int filled = 0;
        for (int i = 0; i < model->numInputs(); ++i)
            filled += input(i)->channelView() != ChannelInfo::EmptyView;
        return filled;
    }
};

} // namespace

TEST_F(InstrumentChooserTest, TheChooserWalksItsThreeStates)
{
    tourSeen();
    enum Action
    {
        Start,
        Add,
        Type,
        OtherType,
        Instrument,
        Close
    };
    struct Step
    {
        const char* name;
        Action action;
        int argument;
        bool addShown, typesShown, instrumentsShown;
        int selectedType, filled;
    };
    const Step steps[] = {
        { "closed at start", Start, 0, true, false, false, -1, 1 },
        { "add opens the types", Add, 0, false, true, false, -1, 1 },
        { "a type opens its instruments", Type, InstrumentBase::Vocal, false, true, true, InstrumentBase::Vocal, 1 },
        { "another type swaps them", OtherType, InstrumentBase::Drums, false, true, true, InstrumentBase::Drums, 1 },
        { "an instrument is added and its list closes", Instrument, 0, false, true, false, InstrumentBase::Drums, 2 },
        { "close goes back to the button", Close, 0, true, false, false, InstrumentBase::Drums, 2 },
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        switch (s.action) {
        case Start:
            break;
        case Add:
            clickAdd();
            break;
        case Type:
        case OtherType:
            clickType(s.argument);
            break;
        case Instrument:
            clickInstrument(s.argument);
            break;
        case Close:
            clickType(0);
            break;
        }
        EXPECT_EQ(addButton()->isVisible(), s.addShown);
        EXPECT_EQ(types()->isVisible(), s.typesShown);
        EXPECT_EQ(instruments()->isVisible(), s.instrumentsShown);
        EXPECT_EQ(cluster.selectedInstrumentType(), s.selectedType);
        EXPECT_EQ(filledStrips(), s.filled);
        // The strips make room for the instrument list.
        EXPECT_EQ(chooser()->implicitWidth(), s.instrumentsShown ? 320 : 170);
        EXPECT_EQ(item("instClusterRect")->width(), chooser()->implicitWidth());
    }
    // Drums list Overhead first; the click put it on the first free strip.
    EXPECT_EQ(input(1)->instrument(), InstrumentBase::Overhead);
    EXPECT_EQ(input(1)->instrumentType(), InstrumentBase::Drums);
}

TEST_F(InstrumentChooserTest, ATypeListsItsInstrumentsWithNoneCurrent)
{
    tourSeen();
    clickAdd();
    clickType(InstrumentBase::Others);
    EXPECT_EQ(model->selectedInstrumentTypeIndex(), int(InstrumentBase::Others));
    QQuickItem* list = item("instrumentsSubListView");
    EXPECT_EQ(list->property("count").toInt(), 8);
    EXPECT_EQ(list->property("currentIndex").toInt(), -1);
    // The list and its rows end at the chooser's edge, which would clip them.
    const auto right = [](QQuickItem* item) { return item->mapToScene(QPointF(item->width(), 0)).x(); };
    EXPECT_GT(instruments()->width(), 0);
    EXPECT_LE(right(instruments()), right(chooser()));
    QQuickItem* first = rowOf(list, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_LE(right(first), right(chooser()));
    // The current type row is drawn large with its active icon.
    QQuickItem* current = typeIcon(InstrumentBase::Others);
    QQuickItem* other = typeIcon(InstrumentBase::Drums);
    ASSERT_NE(current, nullptr);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(current->width(), 100);
    EXPECT_EQ(other->width(), 60);
    EXPECT_TRUE(current->property("source").toString().contains(QStringLiteral("Icon_InsOthersActive")));
    EXPECT_TRUE(other->property("source").toString().contains(QStringLiteral("Icon_InsDrumsInactive")));
}

// Every type's name fits its column, with the instrument list open beside it
// or not: the column clips what runs past it.
TEST_F(InstrumentChooserTest, TypeNamesFitTheirColumn)
{
    tourSeen();
    clickAdd();
    for (const bool listOpen : { false, true }) {
        if (listOpen)
            clickType(InstrumentBase::Keyboard);
        settle();
        QQuickItem* list = typeList();
        const int rows = list->property("count").toInt();
        ASSERT_GT(rows, 5);
        for (int row = 0; row < rows; ++row) {
            QQuickItem* name = within(rowOf(list, row), "typeName");
            if (name == nullptr)
                continue;
            SCOPED_TRACE(name->property("text").toString().toStdString());
            EXPECT_LE(name->property("paintedWidth").toDouble(), name->width() + 0.5);
            EXPECT_LE(name->mapToItem(list, QPointF(name->width(), 0)).x(), list->width());
        }
    }
}

TEST_F(InstrumentChooserTest, OfflineTheButtonShowsAndCannotBePressed)
{
    tourSeen();
    clickAdd();
    clickType(InstrumentBase::Bass);
    ASSERT_TRUE(instruments()->isVisible());

    model->setIsDisconnected(true);
    settle();
    EXPECT_TRUE(addButton()->isVisible());
    EXPECT_FALSE(addButton()->isEnabled());
    EXPECT_FALSE(types()->isVisible());
    EXPECT_FALSE(instruments()->isVisible());
    clickAdd();
    EXPECT_TRUE(addButton()->isVisible());
    EXPECT_FALSE(types()->isVisible());

    model->setIsDisconnected(false);
    EXPECT_TRUE(addButton()->isEnabled());
    clickAdd();
    EXPECT_TRUE(types()->isVisible());
}

TEST_F(InstrumentChooserTest, CloseNeverStaysCurrent)
{
    tourSeen();
    // A fresh list starts on its first row, "CLOSE": opening clears it.
    clickAdd();
    EXPECT_EQ(currentType(), -1);
    clickType(0);
    EXPECT_EQ(currentType(), 0);
    clickAdd();
    EXPECT_EQ(currentType(), -1);
    ASSERT_NE(typeIcon(0), nullptr);
    EXPECT_EQ(typeIcon(0)->width(), 60);
    // A chosen type stays current across closing and opening.
    clickType(InstrumentBase::Guitar);
    clickInstrument(0);
    clickType(0);
    clickAdd();
    EXPECT_EQ(currentType(), -1);
}

TEST_F(InstrumentChooserTest, DraggingPlacesAnInstrumentOnTheStripItIsDroppedOn)
{
    tourSeen();
    clickAdd();
    clickType(InstrumentBase::Drums);
    // Drums list Overhead, Tom, HiHat, Snare, Kick.
    dragInstrument(4, 3);
    EXPECT_EQ(input(3)->instrument(), InstrumentBase::Kick);
    EXPECT_EQ(input(3)->instrumentType(), InstrumentBase::Drums);
    // The drop is no click: nothing else was added and the list stays open.
    EXPECT_EQ(filledStrips(), 2);
    EXPECT_TRUE(instruments()->isVisible());
    EXPECT_EQ(model->selectedInstrumentTypeIndex(), -1);

    // On a used strip it asks first.
    QObject* replace = popup("channelReplacePopup");
    dragInstrument(1, 0);
    EXPECT_EQ(replace->property("opened").toInt(), 1);
    EXPECT_EQ(replace->property("channelIndex").toInt(), 0);
    EXPECT_EQ(replace->property("instrument").toInt(), int(InstrumentBase::Tom));
    EXPECT_EQ(replace->property("instrumentType").toInt(), int(InstrumentBase::Drums));
    EXPECT_EQ(input(0)->instrument(), InstrumentBase::Female);
}

TEST_F(InstrumentChooserTest, InMultiSelectAClickAddsNothingButADragStarts)
{
    tourSeen();
    clickAdd();
    clickType(InstrumentBase::Vocal);
    model->setMultiSelectMode(true);
    clickInstrument(0);
    EXPECT_EQ(filledStrips(), 1);
    EXPECT_TRUE(instruments()->isVisible());

    // Held over a strip, the drag carries the instrument; the strips take
    // no drop in multi-select.
    QQuickItem* area = instrumentArea(1);
    ASSERT_NE(area, nullptr);
    QObject* areaDrag = area->property("drag").value<QObject*>();
    dragInstrument(1, strip(4), false);
    EXPECT_TRUE(areaDrag->property("active").toBool());
    EXPECT_EQ(scene->root()->property("dragMouseArea").value<QObject*>(), area);
    QObject* drag = dragItem();
    EXPECT_EQ(drag->property("instrument").toInt(), int(InstrumentBase::Background));
    EXPECT_EQ(drag->property("instrumentType").toInt(), int(InstrumentBase::Vocal));
    EXPECT_EQ(drag->property("channelIndex").toInt(), -1);
    QuillonAppTest::send(scene->window(), QEvent::MouseButtonRelease, centreOf(strip(4)));
    settle();
    EXPECT_FALSE(areaDrag->property("active").toBool());
    EXPECT_EQ(filledStrips(), 1);

    // Out of multi-select the same drag places it.
    model->setMultiSelectMode(false);
    dragInstrument(1, 4);
    EXPECT_EQ(input(4)->instrument(), InstrumentBase::Background);
}

TEST_F(InstrumentChooserTest, AFreshTourOpensTheTypesWithDrumsChosen)
{
    QObject* tip = popup("onboardingBase");
    wizard()->show(QStringLiteral("OB_ADD_INSTRUMENT"));
    EXPECT_EQ(tip->property("hilitItem").value<QQuickItem*>(), item("addInstrumentText"));
    EXPECT_EQ(tip->property("offsetY").toInt(), 5);
    EXPECT_EQ(model->selectedInstrumentTypeIndex(), -1);

    clickAdd();
    EXPECT_TRUE(types()->isVisible());
    EXPECT_FALSE(instruments()->isVisible());
    EXPECT_EQ(cluster.selectedInstrumentType(), int(InstrumentBase::Drums));
    EXPECT_EQ(model->selectedInstrumentTypeIndex(), int(InstrumentBase::Drums));
    EXPECT_EQ(currentType(), int(InstrumentBase::Drums));
    EXPECT_EQ(wizard()->stepID(), QStringLiteral("OB_INSTRUMENT_TYPE"));
    EXPECT_EQ(tip->property("hilitItem").value<QQuickItem*>(), typeList());

    // The tour's next step opens the drums.
    wizard()->next();
    settle();
    EXPECT_TRUE(instruments()->isVisible());
    EXPECT_EQ(item("instrumentsSubListView")->property("count").toInt(), 5);
    EXPECT_EQ(tip->property("hilitItem").value<QQuickItem*>(), instruments());

    // The advanced tabs' tour closes the chooser; the tour's start clears the type.
    wizard()->show(QStringLiteral("OB_EQ"));
    EXPECT_TRUE(addButton()->isVisible());
    EXPECT_FALSE(instruments()->isVisible());
    wizard()->show(QStringLiteral("OB_ADD_INSTRUMENT"), false);
    EXPECT_EQ(cluster.selectedInstrumentType(), -1);
}

TEST_F(InstrumentChooserTest, ASeenTourLeavesTheTypeUnchosen)
{
    wizard()->setShown(QStringLiteral("OB_INSTRUMENT_TYPE"), true);
    clickAdd();
    EXPECT_TRUE(types()->isVisible());
    EXPECT_EQ(cluster.selectedInstrumentType(), -1);
    EXPECT_EQ(currentType(), -1);
    // The instruments' step is offered by the first type chosen.
    clickType(InstrumentBase::Keyboard);
    EXPECT_EQ(wizard()->stepID(), QStringLiteral("OB_INSTRUMENT"));
    EXPECT_TRUE(instruments()->isVisible());
}
