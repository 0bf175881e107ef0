/*
 * Drives the analytics client against a loopback HTTP server and checks what it queues, posts,
 * saves and remembers. Each fixture test gets a data folder, a collector address in the settings,
 * a fake platform and a clock it can move by hand. Hits wait in the client's queue until
 * startSending() posts them; the tests look at that queue through the private object, at the posts
 * through the server, and at the saved state through the JSON files. Settings and the data folder
 * are shared state that a client picks up, so tests prepare them before they call Make().
 */
#include "updates/AppAnalytics.h"
#include "updates/AppAnalyticsPrivate.h"
#include "updates/IPlatformInfo.h"

#include "LoopbackHttp.h"

#include "core/ApplicationFolders.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using HttpStub::HttpResponse;
using QuillonUpdatesTest::settleMilliseconds;
using QuillonUpdatesTest::Status;

// Answers from public fields, so a test can change a platform fact by assignment. The defaults are
// the values the expected query strings and user agent below are written for.
class FakePlatform : public IPlatformInfo
{
public:
    QString productType() const override { return type; }
    QString productVersion() const override { return version; }
    QString localeName() const override { return locale; }
    QSize screenPixels() const override { return screen; }

    QString type = QStringLiteral("windows");
    QString version = QStringLiteral("10");
    QString locale = QStringLiteral("en_US");
    QSize screen = QSize(1920, 1080);
};

// Holds all that outlives a single client: a test may destroy its client and make a second one
// over the same folder, settings and clock to play a restart. Clients are locals of the test body,
// so they go before the members their options refer to.
class AppAnalyticsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QuillonUpdatesTest::ClearProxyVariables();
        ASSERT_TRUE(data.isValid());
        // Set before a client exists, since its files are expected in the appanalytics folder
        // below this path.
        Vorp::dataFolder = data.path();
        ASSERT_TRUE(server.listen());
        server.setResponse(QStringLiteral("/collect"), Status(200, "OK"));
        QSettings().setValue(QStringLiteral("Endpoints/AnalyticsUrl"), server.url(QStringLiteral("/collect")));
    }

    // The folder is deleted along with the fixture, so the global path must not go on naming it.
    void TearDown() override { Vorp::dataFolder.clear(); }

    // The default keep-alive interval is 600000 ms, ten minutes, so that no keep-alive hit slips
    // into a queue whose exact content a test compares. The keep-alive test passes a short one
    // instead.
    std::unique_ptr<AppAnalytics> Make(int keepAliveIntervalMs = 600000)
    {
        AppAnalyticsOptions options;
        options.platform = platform;
        // Reads the member at each call, so a test that moves now also moves the time for a client
        // already made.
        options.clock = [this] { return now; };
        options.keepAliveIntervalMs = keepAliveIntervalMs;
        auto analytics = std::make_unique<AppAnalytics>(nullptr, options);
        analytics->setTrackingID(QStringLiteral("XY-000000000-1"));
        return analytics;
    }

    // Returns a copy, a snapshot that does not follow later changes; call it again after each
    // step.
    static QList<AppAnalytics::QueuedMessage> Queue(const AppAnalytics& analytics)
    {
        return analytics.privateObject()->queue();
    }

    // Reduces the queue to the event actions in queue order. A hit without an action, such as a
    // screen view, gives an empty string and still counts.
    static QStringList Actions(const AppAnalytics& analytics)
    {
        QStringList actions;
        for (const auto& message : Queue(analytics))
            actions << message.query.queryItemValue(QStringLiteral("ea"));
        return actions;
    }

    // Waits for at least count requests and returns all that came, which may be more. A timeout is
    // noted as a failure but does not stop the test, so check the size before using an index.
    QList<HttpStub::ReceivedRequest> Posted(int count)
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return server.received().size() >= count; }, settleMilliseconds));
        return server.received();
    }

    // Waits until the client has nothing left to post.
    static bool Drained(AppAnalytics& analytics)
    {
        // An idle client alone is not enough: after a failed post it stops sending with the hit
        // still in the queue.
        return QTest::qWaitFor(
            [&] { return !analytics.isSending() && Queue(analytics).isEmpty(); }, settleMilliseconds);
    }

    QString File(const QString& name) const { return data.path() + QStringLiteral("/appanalytics/") + name; }

    // A missing or unreadable file and one that holds no array all give an empty array. Where the
    // difference matters, the tests ask QFile::exists() as well.
    QJsonArray ReadArray(const QString& name) const
    {
        QFile file(File(name));
        if (!file.open(QIODevice::ReadOnly))
            return QJsonArray();
        return QJsonDocument::fromJson(file.readAll()).array();
    }

    // Calls the handler of the application's state change directly, so losing focus needs no
    // window and the save is done when the call returns.
    static void Save(AppAnalytics& analytics)
    {
        analytics.privateObject()->onApplicationStateChanged(Qt::ApplicationInactive);
    }

    // The counterpart of Save(): the handler sees the application become active again.
    static void Restore(AppAnalytics& analytics)
    {
        analytics.privateObject()->onApplicationStateChanged(Qt::ApplicationActive);
    }

    // The url field of a saved entry holds the bare query string, without host or path, so it goes
    // straight into QUrlQuery.
    QStringList SavedActions() const
    {
        QStringList actions;
        for (const QJsonValue& value : ReadArray(QStringLiteral("analyticsData.json")))
            actions << QUrlQuery(value.toObject().value(QStringLiteral("url")).toString())
                           .queryItemValue(QStringLiteral("ea"));
        return actions;
    }

    QTemporaryDir data;
    HttpStub::HttpTestServer server;
    std::shared_ptr<FakePlatform> platform = std::make_shared<FakePlatform>();
    // Whole seconds, because the queue file keeps times as Qt::TextDate text, which has no
    // milliseconds; with a fraction, a restored time would no longer equal now.
    QDateTime now = QDateTime(QDate(2026, 12, 14), QTime(10, 0, 0), Qt::LocalTime);
};

TEST_F(AppAnalyticsTest, EachHitTypePostsItsParametersInOrder)
{
    auto analytics = Make();
    // Read after Make(), when the settings must hold an id. It is a UUID in braces, so its encoded
    // form begins with %7B.
    const QByteArray cid = QUrl::toPercentEncoding(QSettings().value(QStringLiteral("AppAnalytics-cid")).toString());
    EXPECT_TRUE(cid.startsWith("%7B")) << cid.toStdString();
    const QByteArray common = "v=1&tid=XY-000000000-1&cid=" + cid;
    // The locale en_US is sent as en-us, and the viewport stays empty until setViewportSize()
    // gives it a value, as the last hit shows.
    const QByteArray device = "&ul=en-us&vp=&sr=1920x1080";
    const QByteArray app = "&an=Quillon&av=1.1.3";

    analytics->sendScreenView(QStringLiteral("DeviceViewScreen"));
    analytics->sendEvent(QStringLiteral("LanBus"), QStringLiteral("LanBusDiscoveryStarted"));
    // The extra parameters are given as zz, cd1 but expected as cd1, zz: they go out in key order,
    // after the event's own fields. The & inside a value must become %26, or it would split the
    // parameter in two.
    analytics->sendEvent(QStringLiteral("TimeSpentInSetup"), QStringLiteral("0-120 seconds"),
        QStringLiteral("42 seconds"), 7,
        { { QStringLiteral("zz"), 1 }, { QStringLiteral("cd1"), QStringLiteral("a&b") } });
    analytics->sendException(QStringLiteral("boom"));
    analytics->sendException(QStringLiteral("soft"), false);
    analytics->startSession();
    analytics->setViewportSize(QStringLiteral("1366x768"));
    analytics->sendEvent(QStringLiteral("Instrument"), QStringLiteral("Vocal_Male"), QStringLiteral("ä/ö=1+1"));
    analytics->startSending();

    // The order of parameters is part of the check, so the bodies are compared as whole strings.
    // The screen name stands before the application fields, the event and exception fields after
    // them. The clock stands still, hence qt=0 throughout. In the last hit the label ä/ö=1+1 turns
    // into UTF-8 escapes: ä is %C3%A4, / is %2F, = is %3D and + is %2B.
    const QByteArray expected[] = {
        common + "&t=screenview" + device + "&cd=DeviceViewScreen" + app + "&qt=0",
        common + "&t=event" + device + app + "&ec=LanBus&ea=LanBusDiscoveryStarted&qt=0",
        common + "&t=event" + device + app
            + "&ec=TimeSpentInSetup&ea=0-120%20seconds&el=42%20seconds&ev=7&cd1=a%26b&zz=1&qt=0",
        common + "&t=exception" + device + app + "&exd=boom&exf=1&qt=0",
        common + "&t=exception" + device + app + "&exd=soft&exf=0&qt=0",
        common + "&t=event" + device + app + "&ec=Session&ea=Start&sc=start&qt=0",
        common + "&t=event&ul=en-us&vp=1366x768&sr=1920x1080" + app
            + "&ec=Instrument&ea=Vocal_Male&el=%C3%A4%2F%C3%B6%3D1%2B1&qt=0",
    };
    const auto posted = Posted(7);
    ASSERT_EQ(posted.size(), 7);
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(posted[i].method, QByteArray("POST"));
        EXPECT_EQ(posted[i].body.toStdString(), expected[i].toStdString());
        EXPECT_EQ(posted[i].header("content-type"), QByteArray("application/x-www-form-urlencoded"));
        // The system part reads 7.0 although the fake platform reports version 10: for Windows the
        // user agent carries a fixed version, as the table at the end of the tests shows.
        EXPECT_EQ(posted[i].header("user-agent"),
            QByteArray("Quillon/1.1.3 (Windows; 7.0; en_US) AppAnalytics/1.0 (Qt/5.9.2)"));
        // The first six posts ask to keep the connection, and the seventh, with nothing queued
        // behind it, asks to close it.
        EXPECT_EQ(posted[i].header("connection").toLower(), QByteArray(i < 6 ? "keep-alive" : "close"));
    }
    EXPECT_TRUE(Drained(*analytics));
}

TEST_F(AppAnalyticsTest, TheClientIdIsMadeOnceAndAUserIdOnlyWhenSet)
{
    QString first;
    {
        auto analytics = Make();
        first = QSettings().value(QStringLiteral("AppAnalytics-cid")).toString();
        EXPECT_FALSE(QUuid(first).isNull());
        analytics->sendEvent(QStringLiteral("a"), QStringLiteral("b"));
        EXPECT_FALSE(Queue(*analytics).front().query.hasQueryItem(QStringLiteral("uid")));
        EXPECT_EQ(Queue(*analytics).front().query.queryItemValue(QStringLiteral("cid")), first);
        // Switching analytics off and on again must not make a new id; the second client below is
        // compared with the one read here.
        analytics->setIsAnalyticsAllowed(false);
        analytics->setIsAnalyticsAllowed(true);
    }
    QSettings().setValue(QStringLiteral("AppAnalytics-uid"), QStringLiteral("u1"));
    auto analytics = Make();
    analytics->sendEvent(QStringLiteral("a"), QStringLiteral("b"));
    const QUrlQuery query = Queue(*analytics).front().query;
    EXPECT_EQ(query.queryItemValue(QStringLiteral("cid")), first);
    // Section 3 is the fourth parameter, counted from zero, so uid must follow v, tid and cid
    // directly.
    EXPECT_EQ(query.toString().section(QLatin1Char('&'), 3, 3), QStringLiteral("uid=u1"));
}

TEST_F(AppAnalyticsTest, AFailedPostIsRetriedWithALaterQueueTime)
{
    // Answers the first post; the retry gets the 200 set up by the fixture.
    server.queueResponse(QStringLiteral("/collect"), Status(500, "Internal Server Error"));
    auto analytics = Make();
    analytics->sendEvent(QStringLiteral("a"), QStringLiteral("b"));
    now = now.addMSecs(250);
    analytics->startSending();
    Posted(1);
    // The server has the request before the client has its answer, so the queue is looked at once
    // the client has stopped. The refused hit must still be there.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !analytics->isSending(); }, settleMilliseconds));
    EXPECT_EQ(Queue(*analytics).size(), 1);

    now = now.addMSecs(1500);
    analytics->startSending();
    const auto posted = Posted(2);
    ASSERT_EQ(posted.size(), 2);
    // The queue time is counted from when the hit was made, not from the last attempt: 250 ms at
    // the first post, then 250 + 1500 = 1750 ms at the second.
    EXPECT_TRUE(posted[0].body.endsWith("&qt=250"));
    EXPECT_TRUE(posted[1].body.endsWith("&qt=1750"));
    EXPECT_TRUE(Drained(*analytics));
}

// Of 1005 hits, numbered 0 to 1004, the five oldest are dropped to keep 1000, so the queue runs
// from 5 to 1004.
TEST_F(AppAnalyticsTest, TheQueueKeepsTheNewestThousand)
{
    auto analytics = Make();
    for (int i = 0; i < 1005; ++i)
        analytics->sendEvent(QStringLiteral("c"), QString::number(i));
    const auto queue = Queue(*analytics);
    ASSERT_EQ(queue.size(), 1000);
    EXPECT_EQ(queue.front().query.queryItemValue(QStringLiteral("ea")), QStringLiteral("5"));
    EXPECT_EQ(queue.back().query.queryItemValue(QStringLiteral("ea")), QStringLiteral("1004"));
}

TEST_F(AppAnalyticsTest, WithoutACollectorNothingIsQueued)
{
    QSettings().remove(QStringLiteral("Endpoints/AnalyticsUrl"));
    auto analytics = Make();
    analytics->sendEvent(QStringLiteral("a"), QStringLiteral("b"));
    analytics->sendPlatformData();
    analytics->sendUniqueSpeakerEvents(QStringLiteral("KWD312"), QStringLiteral("00:11"));
    analytics->startSending();
    EXPECT_TRUE(Queue(*analytics).isEmpty());
    // The mark for a sent platform must stay unset, or the platform would not be reported once a
    // collector is configured.
    EXPECT_FALSE(QSettings().contains(QStringLiteral("AppAnalytics-OS")));
    // Destroying the client first lets the check below also cover what it writes on its way out.
    analytics.reset();
    // Nor is anything recorded.
    EXPECT_FALSE(QFile::exists(File(QStringLiteral("uniqueSpeakers.json"))));
    EXPECT_TRUE(server.received().isEmpty());
}

// A save moves the queue to the file behind the entries already there, and a restore moves the
// file to the queue behind the hits already there and deletes it. So d joins a, b, c in the file,
// while e, queued before the restore, stays in front of all four.
TEST_F(AppAnalyticsTest, LosingFocusSavesTheQueueAndRegainingItRestoresIt)
{
    auto analytics = Make();
    for (const char* action : { "a", "b", "c" })
        analytics->sendEvent(QStringLiteral("x"), QString::fromLatin1(action));
    Save(*analytics);
    EXPECT_TRUE(Queue(*analytics).isEmpty());
    const QJsonArray saved = ReadArray(QStringLiteral("analyticsData.json"));
    ASSERT_EQ(saved.size(), 3);
    EXPECT_EQ(saved[0].toObject().value(QStringLiteral("time")).toString(), now.toString(Qt::TextDate));
    EXPECT_TRUE(saved[0].toObject().value(QStringLiteral("url")).toString().contains(QStringLiteral("&ea=a")));

    analytics->sendEvent(QStringLiteral("x"), QStringLiteral("d"));
    Save(*analytics);
    EXPECT_EQ(SavedActions(), (QStringList { "a", "b", "c", "d" }));
    // Saving an empty queue leaves the file as it is.
    Save(*analytics);
    EXPECT_EQ(SavedActions().size(), 4);

    analytics->sendEvent(QStringLiteral("x"), QStringLiteral("e"));
    Restore(*analytics);
    EXPECT_EQ(Actions(*analytics), (QStringList { "e", "a", "b", "c", "d" }));
    // Index 1 is the first restored hit, a; its time must survive the way through the file, since
    // the queue time is counted from it.
    EXPECT_EQ(Queue(*analytics)[1].time, now);
    EXPECT_FALSE(QFile::exists(File(QStringLiteral("analyticsData.json"))));
    Save(*analytics);
    EXPECT_EQ(SavedActions(), (QStringList { "e", "a", "b", "c", "d" }));
}

TEST_F(AppAnalyticsTest, ASaveDuringAPostNeitherLosesNorRepeatsAHit)
{
    auto analytics = Make();
    analytics->sendEvent(QStringLiteral("x"), QStringLiteral("a"));
    analytics->sendEvent(QStringLiteral("x"), QStringLiteral("b"));
    analytics->startSending();
    // "a" is in flight: the file takes only "b".
    Save(*analytics);
    EXPECT_EQ(SavedActions(), QStringList { "b" });
    analytics->sendEvent(QStringLiteral("x"), QStringLiteral("c"));
    // No second startSending() is needed: once a is answered, the client goes on with c, which was
    // queued in the meantime. The saved b stays in the file until a restore, so it is neither
    // posted here nor lost.
    const auto posted = Posted(2);
    ASSERT_TRUE(Drained(*analytics));
    ASSERT_EQ(server.received().size(), 2);
    EXPECT_TRUE(posted[0].body.contains("&ea=a&"));
    EXPECT_TRUE(posted[1].body.contains("&ea=c&"));
    Restore(*analytics);
    EXPECT_EQ(Actions(*analytics), QStringList { "b" });
}

// Unlike a save on losing focus, which leaves out the hit being posted, the destructor must write
// it too, because its answer can no longer arrive. It goes in front of b, so the order holds.
TEST_F(AppAnalyticsTest, ShuttingDownSavesTheHitInFlight)
{
    HttpResponse stalled = Status(200, "OK");
    stalled.body = "x";
    stalled.stallAt = 0;
    server.setResponse(QStringLiteral("/collect"), stalled);
    auto analytics = Make();
    analytics->sendEvent(QStringLiteral("x"), QStringLiteral("a"));
    analytics->sendEvent(QStringLiteral("x"), QStringLiteral("b"));
    analytics->startSending();
    // Makes sure that a really is on its way before the client is destroyed.
    Posted(1);
    analytics.reset();
    EXPECT_EQ(SavedActions(), (QStringList { "a", "b" }));
}

// The queue may be emptied only after the file has been written; otherwise a save that fails would
// lose the hits. Once the obstacle is gone, the next save takes the old hit and the new one in
// order.
TEST_F(AppAnalyticsTest, AFailedSaveKeepsTheQueue)
{
    auto analytics = Make();
    analytics->sendEvent(QStringLiteral("x"), QStringLiteral("a"));
    // A folder where the file should be: the file cannot replace it.
    ASSERT_TRUE(QDir().mkpath(File(QStringLiteral("analyticsData.json"))));
    Save(*analytics);
    EXPECT_EQ(Actions(*analytics), QStringList { "a" });
    ASSERT_TRUE(QDir(File(QStringLiteral("analyticsData.json"))).removeRecursively());
    analytics->sendEvent(QStringLiteral("x"), QStringLiteral("b"));
    Save(*analytics);
    EXPECT_TRUE(Queue(*analytics).isEmpty());
    EXPECT_EQ(SavedActions(), (QStringList { "a", "b" }));
}

TEST_F(AppAnalyticsTest, AQueueFileThatDoesNotParseRestoresNothingAndGoes)
{
    // One text that is not JSON, and one of 16 * 1024 * 1024 + 1 = 16777217 blanks, a byte over 16
    // MiB. Both must leave an empty queue and no file, so the same bad content is not met again at
    // the next start.
    for (const QByteArray& content : { QByteArray("not json"), QByteArray(16 * 1024 * 1024 + 1, ' ') }) {
        QDir().mkpath(data.path() + QStringLiteral("/appanalytics"));
        QFile file(File(QStringLiteral("analyticsData.json")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        auto analytics = Make();
        Restore(*analytics);
        EXPECT_TRUE(Queue(*analytics).isEmpty());
        EXPECT_FALSE(QFile::exists(file.fileName()));
    }
}

// A queue file of any length comes back as the newest hits the queue has room
// for; entries that are no hits are dropped instead of being posted forever.
TEST_F(AppAnalyticsTest, ARestoredQueueIsBoundedAndHoldsOnlyHits)
{
    const QString time = now.toString(Qt::TextDate);
    // Six entries that are no hits: a text, a number, an empty object, a url that is no text, a
    // time that is no text and a time that does not parse. They must not take up room, so 1005
    // valid entries remain, and the bound of 1000 cuts those to 5 to 1004.
    QJsonArray saved { QStringLiteral("text"), 7, QJsonObject(),
        QJsonObject { { QStringLiteral("url"), 5 }, { QStringLiteral("time"), time } },
        QJsonObject { { QStringLiteral("url"), QStringLiteral("v=1&ea=bad") }, { QStringLiteral("time"), 1 } },
        QJsonObject { { QStringLiteral("url"), QStringLiteral("v=1&ea=bad") }, { QStringLiteral("time"), "noon" } } };
    for (int i = 0; i < 1005; ++i)
        saved.append(QJsonObject {
            { QStringLiteral("url"), QStringLiteral("v=1&t=event&ea=%1").arg(i) }, { QStringLiteral("time"), time } });
    QDir().mkpath(data.path() + QStringLiteral("/appanalytics"));
    QFile file(File(QStringLiteral("analyticsData.json")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(saved).toJson());
    file.close();

    // The start restores the file.
    auto analytics = Make();
    QStringList actions = Actions(*analytics);
    ASSERT_EQ(actions.size(), 1000);
    EXPECT_EQ(actions.first(), QStringLiteral("5"));
    EXPECT_EQ(actions.last(), QStringLiteral("1004"));
    // The restored queue is full, so a new hit pushes out the oldest one, 5, and 6 becomes the
    // first.
    analytics->sendEvent(QStringLiteral("x"), QStringLiteral("new"));
    actions = Actions(*analytics);
    ASSERT_EQ(actions.size(), 1000);
    EXPECT_EQ(actions.first(), QStringLiteral("6"));
    EXPECT_EQ(actions.last(), QStringLiteral("new"));
}

// A seen-list is on disk as soon as it changes, so a crash does not send
// "first seen" again.
TEST_F(AppAnalyticsTest, SeenListsAreWrittenWhenTheyChange)
{
    auto analytics = Make();
    analytics->sendUniqueSpeakerEvents(QStringLiteral("KWD312"), QStringLiteral("00:11"));
    analytics->sendUniqueMixerEvents({ { QStringLiteral("S1"), QStringLiteral("Wm12") } });
    analytics->sendUniqueDeviceEvents({ QStringLiteral("T9 one") });
    // Read while the client still lives, so a list written only by the destructor would fail here.
    EXPECT_EQ(ReadArray(QStringLiteral("uniqueSpeakers.json")), QJsonArray { "00:11" });
    EXPECT_EQ(ReadArray(QStringLiteral("uniqueMixers.json")), QJsonArray { "S1" });
    EXPECT_EQ(ReadArray(QStringLiteral("uniqueDevices.json")), QJsonArray { "T9 one" });
}

TEST_F(AppAnalyticsTest, SwitchingOffDropsTheQueueAndNewHitsAndRecordsNothing)
{
    auto analytics = Make();
    QSignalSpy allowed(analytics.get(), &AppAnalytics::isAnalyticsAllowedChanged);
    analytics->sendEvent(QStringLiteral("x"), QStringLiteral("a"));
    // Puts a into the file and leaves b in the queue, so that switching off has to clear both
    // places.
    Save(*analytics);
    analytics->sendEvent(QStringLiteral("x"), QStringLiteral("b"));
    analytics->setIsAnalyticsAllowed(false);
    EXPECT_TRUE(Queue(*analytics).isEmpty());
    EXPECT_FALSE(QFile::exists(File(QStringLiteral("analyticsData.json"))));
    EXPECT_FALSE(QSettings().value(QStringLiteral("AppAnalytics-Enabled")).toBool());

    analytics->sendEvent(QStringLiteral("x"), QStringLiteral("c"));
    analytics->sendKeepAliveEvent();
    analytics->sendUniqueSpeakerEvents(QStringLiteral("KWD312"), QStringLiteral("00:11"));
    analytics->startSending();
    EXPECT_TRUE(Queue(*analytics).isEmpty());

    analytics->setIsAnalyticsAllowed(true);
    analytics->setIsAnalyticsAllowed(true);
    // The signal comes with each call and not with each change: off, on and on again make three.
    EXPECT_EQ(allowed.size(), 3);
    // The loudspeaker seen while analytics was off is first seen now.
    analytics->sendUniqueSpeakerEvents(QStringLiteral("KWD312"), QStringLiteral("00:11"));
    analytics->sendEvent(QStringLiteral("x"), QStringLiteral("d"));
    EXPECT_EQ(Actions(*analytics), (QStringList { "KWD312", "d" }));
    analytics->startSending();
    Posted(2);
    ASSERT_TRUE(Drained(*analytics));
    // Just KWD312 and d arrive; a, b and c were dropped for good and do not return when analytics
    // is allowed again.
    EXPECT_EQ(server.received().size(), 2);
}

TEST_F(AppAnalyticsTest, SeenListsLastAcrossARestart)
{
    {
        auto analytics = Make();
        analytics->sendUniqueSpeakerEvents(QStringLiteral("KWD312"), QStringLiteral("00:11"));
        // The map is sorted by serial, so S1 is reported before S2 although it is listed second
        // here. The repeated S1 in the next call adds no hit.
        analytics->sendUniqueMixerEvents(
            { { QStringLiteral("S2"), QStringLiteral("Wm16") }, { QStringLiteral("S1"), QStringLiteral("Wm12") } });
        analytics->sendUniqueMixerEvents({ { QStringLiteral("S1"), QStringLiteral("Wm12") } });
        EXPECT_EQ(Actions(*analytics), (QStringList { "KWD312", "Wm12", "Wm16" }));
        EXPECT_EQ(Queue(*analytics)[1].query.queryItemValue(QStringLiteral("el")), QStringLiteral("S1"));
        EXPECT_EQ(Queue(*analytics)[1].query.queryItemValue(QStringLiteral("ec")), QStringLiteral("MixerWmType"));
        EXPECT_EQ(Queue(*analytics)[0].query.queryItemValue(QStringLiteral("ec")), QStringLiteral("SpeakerType"));
        EXPECT_EQ(Queue(*analytics)[0].query.queryItemValue(QStringLiteral("el")), QStringLiteral("00:11"));
    }
    EXPECT_EQ(ReadArray(QStringLiteral("uniqueMixers.json")), (QJsonArray { "S1", "S2" }));
    EXPECT_FALSE(QFile::exists(File(QStringLiteral("uniqueDevices.json"))));
    QFile devices(File(QStringLiteral("uniqueDevices.json")));
    ASSERT_TRUE(devices.open(QIODevice::WriteOnly));
    // A list cut off in the middle does not parse and counts as empty. T9 one is therefore new
    // again below, and the file is then rewritten as a valid list.
    devices.write("[\"T9 one\", ");
    devices.close();

    auto analytics = Make();
    // The queue of the first run comes back from its file.
    Restore(*analytics);
    // The restored hits of the first run stand in front, so only what follows this count belongs
    // to the second run. There 00:11 is known from its file and sends nothing, while 00:22 is new.
    const int before = Queue(*analytics).size();
    analytics->sendUniqueSpeakerEvents(QStringLiteral("KWD312"), QStringLiteral("00:11"));
    analytics->sendUniqueSpeakerEvents(QStringLiteral("KWD315"), QStringLiteral("00:22"));
    analytics->sendUniqueDeviceEvents({ QStringLiteral("T9 one") });
    EXPECT_EQ(Actions(*analytics).mid(before), (QStringList { "KWD315", "Mic_T9" }));
    analytics.reset();
    EXPECT_EQ(ReadArray(QStringLiteral("uniqueDevices.json")), QJsonArray { "T9 one" });
    EXPECT_EQ(ReadArray(QStringLiteral("uniqueSpeakers.json")), (QJsonArray { "00:11", "00:22" }));
}

// The beginning of the name decides the action, whatever its case: t9abc gives Mic_T9 and VQM_DI_2
// gives vqm_di. VQM_D and XYZ match no known beginning and send nothing, yet they are recorded.
// Seven names with t9abc twice thus make four hits and six stored entries.
TEST_F(AppAnalyticsTest, FirstSeenDevicesAreNamedByTheirBeginning)
{
    auto analytics = Make();
    analytics->sendUniqueDeviceEvents({ QStringLiteral("t9abc"), QStringLiteral("T7-1"), QStringLiteral("rvbi 2"),
        QStringLiteral("VQM_DI_2"), QStringLiteral("VQM_D"), QStringLiteral("XYZ"), QStringLiteral("t9abc") });
    EXPECT_EQ(Actions(*analytics), (QStringList { "Mic_T9", "Mic_T7", "RVBi", "vqm_di" }));
    for (const auto& message : Queue(*analytics)) {
        EXPECT_EQ(message.query.queryItemValue(QStringLiteral("ec")), QStringLiteral("lanBusDevice"));
        EXPECT_FALSE(message.query.hasQueryItem(QStringLiteral("el")));
    }
    analytics.reset();
    EXPECT_EQ(ReadArray(QStringLiteral("uniqueDevices.json")).size(), 6);
}

// 150 spoofed mixers with long serials once grew the list, its file and the
// time of each lookup without end.
TEST_F(AppAnalyticsTest, SeenListsKeepTheNewestUpToTheirBound)
{
    QSettings().setValue(QStringLiteral("Bounds/SeenListEntries"), 100);
    {
        auto analytics = Make();
        QMap<QString, QString> mixers;
        // Numbers padded to three digits make the map's text order the same as the numeric order,
        // so firstKey() is 000, the oldest entry, and lastKey() is 149, the newest.
        for (int i = 0; i < 150; ++i)
            mixers.insert(QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')) + QString(60, QLatin1Char('S')),
                QStringLiteral("wm16"));
        analytics->sendUniqueMixerEvents(mixers);
        // The bound limits the list and not the hits: each of the 150 mixers is reported, though
        // only 100 are remembered.
        EXPECT_EQ(Queue(*analytics).size(), 150);
        // The oldest went; seen again, it is new again.
        analytics->sendUniqueMixerEvents({ { mixers.firstKey(), QStringLiteral("wm16") } });
        // 149 is still in the list, so just 000 adds a hit, which makes 151.
        analytics->sendUniqueMixerEvents({ { mixers.lastKey(), QStringLiteral("wm16") } });
        EXPECT_EQ(Queue(*analytics).size(), 151);
    }
    const QJsonArray stored = ReadArray(QStringLiteral("uniqueMixers.json"));
    ASSERT_EQ(stored.size(), 100);
    // New entries go to the end. The list held 050 to 149; adding 000 again pushed out 050, so it
    // now runs from 051 to 149 and ends with 000.
    EXPECT_EQ(stored.last().toString(), QStringLiteral("000") + QString(60, QLatin1Char('S')));

    // A longer stored list than the bound keeps its newest entries.
    QSettings().setValue(QStringLiteral("Bounds/SeenListEntries"), 10);
    auto analytics = Make();
    const int before = Queue(*analytics).size();
    // With a bound of 10, the entries at 90 to 99 of the stored hundred remain. The one at 95 is
    // therefore known and sends nothing, while the one at 85 was cut off and is reported as new:
    // one hit in all.
    analytics->sendUniqueMixerEvents({ { stored.at(95).toString(), QStringLiteral("wm16") } });
    analytics->sendUniqueMixerEvents({ { stored.at(85).toString(), QStringLiteral("wm16") } });
    EXPECT_EQ(Actions(*analytics).mid(before), QStringList { "wm16" });
    // The fixture does not reset this setting itself, so a later test could otherwise run with a
    // bound of 10.
    QSettings().remove(QStringLiteral("Bounds/SeenListEntries"));
}

TEST_F(AppAnalyticsTest, KeepAliveOnlyWithAnEmptyQueue)
{
    // With 20 ms the timer fires during the wait. Nothing is posted, as startSending() is not
    // called, so the first keep-alive hit stays queued and neither a further tick nor the direct
    // call may add a second.
    auto analytics = Make(20);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Queue(*analytics).isEmpty(); }, settleMilliseconds));
    EXPECT_EQ(Actions(*analytics), QStringList { "KeepAliveEvent" });
    EXPECT_EQ(Queue(*analytics).front().query.queryItemValue(QStringLiteral("ec")), QStringLiteral("KeepAlive"));
    analytics->sendKeepAliveEvent();
    EXPECT_EQ(Queue(*analytics).size(), 1);
}

TEST_F(AppAnalyticsTest, ThePlatformIsSentOncePerInstallation)
{
    platform->type = QStringLiteral("windows");
    platform->version = QStringLiteral("10");
    auto analytics = Make();
    analytics->sendPlatformData();
    analytics->sendPlatformData();
    EXPECT_EQ(Actions(*analytics), QStringList { "Windows; 10" });
    EXPECT_TRUE(QSettings().value(QStringLiteral("AppAnalytics-OS")).toBool());
    // The mark in the settings is all that holds the report back: with it removed, the same client
    // sends the platform again.
    QSettings().remove(QStringLiteral("AppAnalytics-OS"));
    analytics->sendPlatformData();
    EXPECT_EQ(Actions(*analytics), (QStringList { "Windows; 10", "Windows; 10" }));
}

TEST(AppAnalyticsPlatformTest, UserAgentAndPlatformTextsByProductType)
{
    // For Windows, iOS and macOS the user agent names a fixed system version, while the platform
    // text carries the reported 12.1. The type is matched without regard to case, osx and macos
    // count as the same, and a type without a rule of its own, here debian, appears unchanged with
    // its version in both texts.
    const struct
    {
        const char* type;
        const char* userAgentSystem;
        const char* platform;
    } cases[] = {
        { "windows", "Windows; 7.0", "Windows; 12.1" },
        { "Windows", "Windows; 7.0", "Windows; 12.1" },
        { "ios", "iPad; iOS 10.0", "iOS; 12.1" },
        { "osx", "Macintosh; Mac OS 10.12", "OSX; 12.1" },
        { "macos", "Macintosh; Mac OS 10.12", "OSX; 12.1" },
        { "debian", "debian; 12.1", "debian; 12.1" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        FakePlatform platform;
        platform.type = QString::fromLatin1(c.type);
        platform.version = QStringLiteral("12.1");
        platform.locale = QStringLiteral("de_CH");
        EXPECT_EQ(AppAnalytics::userAgent(platform),
            QStringLiteral("Quillon/1.1.3 (%1; de_CH) AppAnalytics/1.0 (Qt/5.9.2)")
                .arg(QLatin1String(c.userAgentSystem)));
        EXPECT_EQ(AppAnalytics::platformText(platform), QString::fromLatin1(c.platform));
    }
}

} // namespace
