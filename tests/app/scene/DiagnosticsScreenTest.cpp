// The Wi-Fi diagnostics screen over the loudspeaker system model's run.
#include "../loudspeakers/LatencyDoubles.h"
#include "RecordingGUIDConnection.h"
#include "SceneChecks.h"

#include "loudspeakers/SpeakerListModel.h"
#include "loudspeakers/SpeakerModel.h"

#include <QtQuick/QQuickItem>

#include <gtest/gtest.h>

using QuillonAppTest::child;
using QuillonAppTest::MainWindowScene;
using QuillonAppTest::press;
using QuillonAppTest::visible;
using QuillonAppTest::waitUntil;

namespace {

// The main window whose diagnostics run measures with doubles of the
// library; the steps are run by the test.
class DiagnosticsScreenTest : public testing::Test
{
protected:
    void SetUp() override
    {
        window.objects().appSettings().setShowSystemOnBoarding(false);
        // An hour each in milliseconds, so no timer steps the run during a test and
        // diagnosticsStep() alone moves it on.
        model().setDiagnosticsIntervals(3600000, 3600000);
        // Installed before the window loads, so any run started from the screen gets the doubles.
        // Each call builds a new tester with a new runner, all writing to the one shared record.
        model().setLatencyTesterFactory([this](Vorp::INetworkLatencyResultSink* sink) {
            return new Vorp::NetworkLatencyTester(
                &statistics, &guids, std::make_unique<QuillonAppTest::RecordingLatencyRunner>(runner), sink);
        });
        ASSERT_NE(window.load(), nullptr);
        overlay = window.find("wifiDiagOverlay");
        ASSERT_NE(overlay, nullptr);
        // The overlay builds the screen when it first opens.
        EXPECT_EQ(window.find("diagDlg"), nullptr);
    }

    Vorp::SpeakersModeModel& model() { return window.objects().speakersModel(); }

    void addFoundSpeaker()
    {
        // A run needs at least one found loudspeaker to last beyond the press that starts it.
        model().foundSpeakers()->add(
            new Vorp::SpeakerModel(&model(), &window.objects().applicationState(), Vorp::SpeakerModel::KWD315));
    }

    // As the side menu's "Wi-Fi Diagnostics" shows it.
    void open()
    {
        QMetaObject::invokeMethod(overlay, "open");
        screen = window.find("diagDlg");
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(waitUntil([&] { return visible(screen); }));
    }
    void close()
    {
        QMetaObject::invokeMethod(overlay, "close");
        ASSERT_TRUE(waitUntil([&] { return !visible(screen); }));
    }

    // The texts of the shown rows of four cells at or below an item, row by row.
    static QStringList rowTexts(QObject* object)
    {
        // Looks first at the item's own visible children that have a text property. Exactly four
        // make a row, joined as in "KWD315 Loudspeaker|0|0|Good", and the search goes no deeper
        // there. With any other number those texts are dropped and each child is searched in turn,
        // so headings and single labels do not show up in the result. isVisible() also reflects
        // hidden parents, so the cells of a hidden row do not count.
        auto* item = qobject_cast<QQuickItem*>(object);
        QStringList texts;
        for (QQuickItem* cell : item->childItems())
            if (cell->property("text").isValid() && cell->isVisible())
                texts << cell->property("text").toString();
        if (texts.size() == 4)
            return { texts.join(QLatin1Char('|')) };
        QStringList rows;
        for (QQuickItem* below : item->childItems())
            rows << rowTexts(below);
        return rows;
    }

    QString text(const char* name) const { return child(screen, name)->property("text").toString(); }

    std::shared_ptr<QuillonAppTest::LatencyRunnerRecord> runner
        = std::make_shared<QuillonAppTest::LatencyRunnerRecord>();
    // Testers hold plain pointers to this object and to guids. Both are declared before window and
    // so are destroyed after it, together with the model that may still own a tester.
    QuillonAppTest::ScriptedStatistics statistics;
    QuillonAppTest::RecordingGUIDConnection guids;
    MainWindowScene window;
    QObject* overlay = nullptr;
    QObject* screen = nullptr;
};

} // namespace

TEST_F(DiagnosticsScreenTest, ARunFromStartToTheSystemRow)
{
    addFoundSpeaker();
    open();
    EXPECT_EQ(text("startBtn"), QStringLiteral("START"));
    EXPECT_FALSE(visible(child(screen, "runningIndicator")));
    EXPECT_FALSE(visible(child(screen, "systemRow")));

    press(child(screen, "startBtn"));
    EXPECT_TRUE(model().inDiag());
    EXPECT_EQ(text("startBtn"), QStringLiteral("STOP"));
    EXPECT_TRUE(visible(child(screen, "runningIndicator")));

    // The first step measures the one loudspeaker and adds its row. The second, further down,
    // finds none left, ends the run and brings up the system row.
    model().diagnosticsStep();
    const QStringList expected { "KWD315 Loudspeaker|0|0|Good" };
    // The list creates its rows with some delay, so the texts are polled; on failure the rows
    // actually found are printed.
    EXPECT_TRUE(waitUntil([&] { return rowTexts(child(screen, "idDiagMessages")) == expected; }))
        << rowTexts(child(screen, "idDiagMessages")).join('\n').toStdString();
    model().diagnosticsStep();
    EXPECT_FALSE(model().inDiag());
    EXPECT_EQ(text("startBtn"), QStringLiteral("START"));
    EXPECT_TRUE(visible(child(screen, "systemRow")));
    EXPECT_EQ(rowTexts(child(screen, "systemRow")), QStringList { "System Overall|0|0|Good" });

    // Shown again, the screen starts empty.
    close();
    open();
    // The overlay keeps the screen it built the first time, so the old results have to be cleared
    // on opening.
    EXPECT_FALSE(visible(child(screen, "systemRow")));
    EXPECT_TRUE(waitUntil([&] { return rowTexts(child(screen, "idDiagMessages")).isEmpty(); }));
}

TEST_F(DiagnosticsScreenTest, StopAndCloseEndARunningTest)
{
    addFoundSpeaker();
    open();
    press(child(screen, "startBtn"));
    // The same button starts and stops: this second press meets it as STOP. Stopping also has to
    // release the tester, not just reset the flag.
    press(child(screen, "startBtn"));
    EXPECT_FALSE(model().inDiag());
    EXPECT_EQ(model().latencyTester(), nullptr);

    // A new run, so that the close button is tested against one still in progress.
    press(child(screen, "startBtn"));
    press(child(screen, "closeButton"));
    EXPECT_FALSE(model().inDiag());
    EXPECT_TRUE(waitUntil([&] { return !visible(screen); }));
}

// With no loudspeaker found the run is over at once: no "Running Test", no
// system row.
TEST_F(DiagnosticsScreenTest, NothingToMeasure)
{
    open();
    press(child(screen, "startBtn"));
    EXPECT_EQ(text("startBtn"), QStringLiteral("START"));
    EXPECT_FALSE(visible(child(screen, "runningIndicator")));
    EXPECT_FALSE(visible(child(screen, "systemRow")));
}
