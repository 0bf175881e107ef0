/*
 * Checks the instrument catalogue from its three sides: static lookup by instrument and type, the
 * list of instruments of the selected type, and the list model whose rows are the types. The
 * lookups are static but depend on a living InstrumentCluster, so a test creates one before it
 * asks for anything. The last test pins down that lifetime.
 */
#include "mixer/InstrumentCluster.h"
#include "mixer/InstrumentInfo.h"

#include <QtTest/QAbstractItemModelTester>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

using namespace Vorp;

namespace {

// Keeps the order of the list, which the selection test compares. Every object must be an
// InstrumentInfo, as the cast result is used directly.
QStringList names(const QList<QObject*>& instruments)
{
    QStringList result;
    for (QObject* object : instruments)
        result.append(qobject_cast<InstrumentInfo*>(object)->instrumentName());
    return result;
}

} // namespace

TEST(InstrumentClusterTest, LooksUpInstrumentsWithAndWithoutTheirType)
{
    InstrumentCluster cluster;
    const struct
    {
        int instrument;
        int type;
        QString name;
    } cases[] = {
        { InstrumentBase::Kick, InstrumentBase::Drums, QStringLiteral("Kick") },
        { InstrumentBase::Kick, InstrumentBase::Vocal, {} },
        { InstrumentBase::Kick, InstrumentBase::InstrNone, QStringLiteral("Kick") },
        { InstrumentBase::LineIN, InstrumentBase::InstrNone, QStringLiteral("Line In") },
        { -1, InstrumentBase::Others, {} },
        { InstrumentBase::UnKnown, InstrumentBase::InstrNone, {} },
    };
    // InstrNone matches whatever type the instrument has, while a real type must be the right one:
    // Kick is found with Drums or InstrNone, but not with Vocal. A failed lookup returns null,
    // turned here into the empty name the cases expect.
    for (const auto& c : cases) {
        InstrumentInfo* info = InstrumentCluster::findInstrument(c.instrument, c.type);
        EXPECT_EQ(info ? info->instrumentName() : QString(), c.name) << c.instrument << " " << c.type;
    }

    const InstrumentInfo* kick = InstrumentCluster::findInstrument(InstrumentBase::Kick, InstrumentBase::Drums);
    EXPECT_EQ(kick->instrumentColorCoding(), QStringLiteral("#98287F"));
    EXPECT_EQ(kick->defaultPreset(), QStringLiteral("Kick Drum"));
    EXPECT_EQ(kick->instrumentIconNormal(), QStringLiteral("qrc:///Icons/Icon_Drum-Kick.png"));
    EXPECT_EQ(kick->instrumentIconActive(), QStringLiteral("qrc:///Icons/.png"));
    EXPECT_TRUE(InstrumentCluster::findInstrument(InstrumentBase::Bells, InstrumentBase::Percussion)
                    ->defaultPreset()
                    .isEmpty());

    // The first of a type is the one inserted last, the same that heads the list after selecting
    // that type: Overhead for Drums, Line In for Others.
    EXPECT_EQ(InstrumentCluster::firstInstrumentOfType(InstrumentBase::Drums), InstrumentBase::Overhead);
    EXPECT_EQ(InstrumentCluster::firstInstrumentOfType(InstrumentBase::Vocal), InstrumentBase::Speech);
    EXPECT_EQ(InstrumentCluster::firstInstrumentOfType(InstrumentBase::Others), InstrumentBase::LineIN);
}

TEST(InstrumentClusterTest, SelectingATypeListsItsInstrumentsLastInsertedFirst)
{
    InstrumentCluster cluster;
    QSignalSpy selected(&cluster, &InstrumentCluster::selectedInstrumentTypeChanged);
    cluster.setSelectedInstrumentType(InstrumentBase::Others);
    EXPECT_EQ(names(cluster.instruments()),
        QStringList({ "Line In", "RVBi", "DI", "Mic", "Harmonica", "Accordian", "Mandolin", "Ukelele" }));
    cluster.setSelectedInstrumentType(InstrumentBase::Others);
    // Selecting the type already selected emits nothing, so two calls give one signal.
    EXPECT_EQ(selected.count(), 1);
    cluster.setSelectedInstrumentType(InstrumentBase::Drums);
    EXPECT_EQ(names(cluster.instruments()), QStringList({ "Overhead", "Tom", "HiHat", "Snare", "Kick" }));
    // No instrument is listed under type 0, so selecting it empties the list instead of keeping
    // the Drums.
    cluster.setSelectedInstrumentType(0);
    EXPECT_TRUE(cluster.instruments().isEmpty());
}

TEST(InstrumentClusterTest, RowsAreTheTypesAfterAClosingRow)
{
    InstrumentCluster cluster;
    // In this mode the tester only logs a broken model rule as a warning; the test fails through
    // its own expectations alone.
    QAbstractItemModelTester tester(&cluster, QAbstractItemModelTester::FailureReportingMode::Warning);
    // The CLOSE row plus 11 types, so a type's row is one further down than its place among the
    // types.
    ASSERT_EQ(cluster.rowCount(), 12);
    // Roles are passed as plain numbers: 0 is the type, 1 the name, 3 the active and 4 the
    // inactive icon. Renumbering them breaks these checks.
    EXPECT_EQ(cluster.data(cluster.index(0), 1).toString(), QStringLiteral("CLOSE"));
    EXPECT_EQ(cluster.data(cluster.index(8), 0).toInt(), InstrumentBase::Strings);
    EXPECT_EQ(cluster.data(cluster.index(8), 4).toString(), QStringLiteral("qrc:///Icons/Icon_InsStringsInactive.png"));
    EXPECT_EQ(cluster.data(cluster.index(10), 3).toString(), QStringLiteral("qrc:///Icons/Icon_InsDJLineActive.png"));
    EXPECT_FALSE(cluster.data(cluster.index(0), 5).isValid());
    // With 12 rows the last is 11, so row 12 has no valid index and must give no data.
    EXPECT_FALSE(cluster.data(cluster.index(12), 0).isValid());
    EXPECT_EQ(cluster.roleNames().value(4), QByteArray("instrumentInActiveIcon"));
}

TEST(InstrumentClusterTest, OnboardingStepsOpenTheChooser)
{
    InstrumentCluster cluster;
    QSignalSpy types(&cluster, &InstrumentCluster::expandInstrumentCluster);
    QSignalSpy instruments(&cluster, &InstrumentCluster::expandInstrument);
    cluster.handleOnboardingStep(QStringLiteral("OB_INSTRUMENT_TYPE"));
    cluster.handleOnboardingStep(QStringLiteral("OB_INSTRUMENT"));
    // Step names are compared with their case: the lower-case one must raise neither signal, which
    // leaves each count at 1.
    cluster.handleOnboardingStep(QStringLiteral("ob_instrument"));
    EXPECT_EQ(types.count(), 1);
    EXPECT_EQ(instruments.count(), 1);
}

TEST(InstrumentClusterTest, TheCatalogueLivesWithTheClusterThatFilledIt)
{
    {
        InstrumentCluster cluster;
        {
            // Created and destroyed while the first cluster lives. Its end must not empty the
            // catalogue, which belongs to the cluster that filled it.
            InstrumentCluster second;
        }
        EXPECT_NE(InstrumentCluster::findInstrument(InstrumentBase::Mic, InstrumentBase::Others), nullptr);
    }
    // Once the filling cluster is gone the lookup returns null, so a pointer from findInstrument
    // must not be kept beyond that cluster.
    EXPECT_EQ(InstrumentCluster::findInstrument(InstrumentBase::Mic, InstrumentBase::Others), nullptr);
}
