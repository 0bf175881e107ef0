/*
 * Exercises an updater from end to end: it reads an XML feed over HTTP, picks a version, downloads
 * the installer, hands it to a launcher and asks the application to quit. Fixture tests first fill
 * the cache folder and the loopback server, then build an updater with Make, run Check and look at
 * its state, its signals and the files left behind. Responses, settings and the stall timeout must
 * be in place before the step that reads them. The version rules and the feed parser are tested on
 * their own, without a server. Updater work finishes in the event loop, so tests spin that loop
 * before they judge a result.
 */
#include "updates/ApplicationUpdater.h"
#include "updates/IInstallerLauncher.h"
#include "updates/UpdateFeed.h"

#include "LoopbackHttp.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

// GoogleTest finds this printer by argument-dependent lookup, which searches the namespace of
// QString. It therefore has to stay outside the anonymous namespace below, or failure messages
// would no longer show the text itself.
void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

using HttpStub::HttpResponse;
using QuillonUpdatesTest::settleMilliseconds;
using QuillonUpdatesTest::Status;

// These texts are compared in full with what the error signal carries, so a change of wording in
// the updater has to be repeated here. Several causes can share one text: a refused connection and
// a body cut off by a closing connection both give this one.
const QString connectFailed
    = QStringLiteral("Failed to connect to update server. Please check your internet connection and try again.");
const QString timedOut
    = QStringLiteral("The connection timed out. Please check your internet connection and try again.");
const QString canceled = QStringLiteral("The operation was canceled.");
const QString serverTrouble = QStringLiteral(
    "The server is temporarily unable to handle the request at this time. Please try again after sometime.");
const QString notFound
    = QStringLiteral("The content requested was not found in the remote server. Please contact customer care.");
const QString unknown = QStringLiteral("Unknown network error. Please check your internet connection and try again.");

// Takes the place of starting a real installer. It keeps the paths in call order, so a test can
// check both that the launch happened and when.
class RecordingLauncher : public IInstallerLauncher
{
public:
    bool open(const QString& path) override
    {
        opened << path;
        return accept;
    }
    // Set to false, it makes open() report a refusal. The path is still recorded, which lets a
    // test wait for the attempt itself.
    bool accept = true;
    QStringList opened;
};

// One feed entry. The order of the fields matters because the tests fill them by position, as in {
// "1.2", url }, and leave out the platform unless it is what they test.
struct Revision
{
    QString version;
    QString imageUrl;
    // The updater under test is expected to look for this platform, so entries that keep the
    // default are candidates and those marked "Win" or "Mac" must be passed over.
    QString platform = QStringLiteral("Linux");
};

// Builds a whole feed whose brand, family, product and id match those Check asks for, so only the
// revisions decide the outcome. A non-empty namespaceUri becomes the default namespace of the
// document and so applies to each element in it.
QByteArray Feed(const std::vector<Revision>& revisions, const QString& namespaceUri = QString())
{
    QString xml = QStringLiteral("<?xml version=\"1.0\"?>\n<Config");
    // Escaping turns a quote into an entity, so a URI that contains quotes stays inside the
    // attribute and the XML parser hands it back unchanged. ANamespaceCannotRewriteTheQuery
    // depends on this.
    if (!namespaceUri.isEmpty())
        xml += QStringLiteral(" xmlns=\"%1\"").arg(namespaceUri.toHtmlEscaped());
    xml += QStringLiteral("><Brand Name=\"Corvane\"><Family Name=\"Quillon\">"
                          "<Product Name=\"Quillon\" ProductID=\"0x1\"><Revisions>");
    for (const Revision& revision : revisions) {
        // The three-argument form of arg() replaces the markers in one pass, so a percent sequence
        // inside a version or URL is not taken for a further marker.
        xml += QStringLiteral("<Revision Platform=\"%1\" Version=\"%2\" ImageUrl=\"%3\"/>")
                   .arg(revision.platform, revision.version.toHtmlEscaped(), revision.imageUrl.toHtmlEscaped());
    }
    xml += QStringLiteral("</Revisions></Product></Family></Brand></Config>\n");
    return xml.toUtf8();
}

// Gives each test its own cache folder, HTTP server and recording launcher. GoogleTest creates a
// new fixture object per test, so requests, errors and quits start empty; persistent settings do
// not, which is why TearDown clears them.
class ApplicationUpdaterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Proxy variables are cleared before the first request, since a proxy taken from the
        // environment could draw the loopback requests away from the test server.
        QuillonUpdatesTest::ClearProxyVariables();
        ASSERT_TRUE(cache.isValid());
        ASSERT_TRUE(server.listen());
    }

    // QSettings outlives the fixture object, so what an updater stored in this group would
    // otherwise reach the next test.
    void TearDown() override { QSettings().remove(QStringLiteral("ApplicationUpdater")); }

    // Builds an updater wired to the fixture. The lambdas keep a pointer to the fixture, so the
    // updater must not outlive it; the tests hold it in a local variable. An empty path means no
    // feed URL at all, not the root of the server.
    std::unique_ptr<ApplicationUpdater> Make(const QString& productionFeed = QStringLiteral("/quillon/update.xml"),
        const QString& validationFeed = QStringLiteral("/quillon-test/update.xml"))
    {
        ApplicationUpdater::Options options;
        options.launcher = launcher;
        // Counts requests to quit instead of ending the test process.
        options.quit = [this] { ++quits; };
        // Read once here, so a test that wants another timeout has to change the member before it
        // calls Make.
        options.stallTimeoutMs = stallTimeoutMs;
        // The constructor takes the validation feed before the production feed, the reverse of the
        // parameters of Make.
        auto updater = std::make_unique<ApplicationUpdater>(cacheFolder(),
            validationFeed.isEmpty() ? QString() : server.url(validationFeed).toString(),
            productionFeed.isEmpty() ? QString() : server.url(productionFeed).toString(), std::move(options));
        // Collects each error text in order. Tests compare the whole list, so a second, unexpected
        // error fails them as well.
        QObject::connect(updater.get(), &ApplicationUpdater::error, [this](const QString& text) { errors << text; });
        return updater;
    }

    // A subfolder that does not exist at the start: Put creates it for a test that needs files,
    // and in other tests the updater has to cope without it.
    QString cacheFolder() const { return cache.path() + QStringLiteral("/Updates"); }
    QString Url(const QString& path) const { return server.url(path).toString(); }

    // An installer as a finished download leaves it: with the record of its
    // size, which recordedSize overrides.
    void Put(const QString& name, const QByteArray& bytes = "installer", qint64 recordedSize = -1)
    {
        // mkpath also succeeds when the folder is already there, so Put can be called repeatedly.
        QDir().mkpath(cacheFolder());
        QFile file(QDir(cacheFolder()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // Files with another ending, such as "1.2.exe.tmp" or "junk.tmp", are written without a
        // size record.
        if (!name.endsWith(QStringLiteral(".exe")))
            return;
        QFile record(file.fileName() + QStringLiteral(".size"));
        ASSERT_TRUE(record.open(QIODevice::WriteOnly));
        // A negative recordedSize means the true length. Put("1.2.0.exe", "install", 9) writes 7
        // bytes but records 9, which makes the installer look cut short.
        record.write("{\"size\": " + QByteArray::number(recordedSize < 0 ? bytes.size() : recordedSize) + "}");
    }

    // Gives plain files only, hidden ones included, sorted by name. Subfolders do not appear, and
    // a missing folder gives an empty list, so "empty" here does not prove that the folder exists.
    QStringList CacheFiles() const { return QDir(cacheFolder()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    // Runs one request to its end: idle again, and the queued follow-ups
    // (the cached-installer check) done.
    static bool Settle(ApplicationUpdater& updater)
    {
        // qWaitFor runs the event loop while it waits, which lets the server and the updater make
        // progress in this same thread. It returns false if the updater is still busy at the time
        // limit.
        const bool idle = QTest::qWaitFor([&] { return updater.isIdle(); }, settleMilliseconds);
        // An event handled in one round may post another, so several rounds are run rather than
        // one.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        return idle;
    }

    // Runs one complete check. It first makes sure that the call leaves the idle state at once,
    // before any event is handled, and then waits for the end. These are EXPECTs, so a failure
    // here does not stop the calling test.
    void Check(ApplicationUpdater& updater)
    {
        updater.checkForUpdate(
            QStringLiteral("Corvane"), QStringLiteral("Quillon"), QStringLiteral("Quillon"), QStringLiteral("0x1"));
        EXPECT_FALSE(updater.isIdle());
        EXPECT_EQ(updater.updateState(), ApplicationUpdater::CheckingForUpdate);
        EXPECT_TRUE(Settle(updater));
    }

    // Sets the body of the production feed only; the validation feed has its own path. A later
    // call replaces the earlier feed, which the loops over cases rely on.
    void ServeFeed(const QByteArray& feed) { server.setBody(QStringLiteral("/quillon/update.xml"), feed); }

    QTemporaryDir cache;
    HttpStub::HttpTestServer server;
    std::shared_ptr<RecordingLauncher> launcher = std::make_shared<RecordingLauncher>();
    int quits = 0;
    int stallTimeoutMs = 60000;
    QStringList errors;
};

TEST(ApplicationUpdaterVersionTest, NewerComparesPartByPart)
{
    const struct
    {
        const char* a;
        const char* b;
        bool newer;
    } cases[] = {
        { "1.2", "1.1.3", true },
        { "1.1.3", "1.1.3", false },
        { "1.1.2", "1.1.3", false },
        { "1.10", "1.9", true },
        { "1.2.0", "1.2", false },
        { "1.2.1", "1.2", true },
        { "1.2", "1.2.1", false },
        { "1.2.0.1", "1.2", true },
        { "1.x", "1.0", false },
        { "2./../../x", "1.1.3", true },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ApplicationUpdater::isNewer(QString::fromLatin1(c.a), QString::fromLatin1(c.b)), c.newer)
            << c.a << " against " << c.b;
    }
}

// The text must be digits separated by single dots, with at most 32 characters: 32 ones pass and
// 33 fail. This also keeps slashes out of the text, which matters because the version becomes the
// file name of the installer.
TEST(ApplicationUpdaterVersionTest, OnlyDigitsAndSingleDotsAreVersions)
{
    const struct
    {
        QString text;
        bool version;
    } cases[] = {
        { QStringLiteral("1.2.0"), true },
        { QStringLiteral("10"), true },
        { QString(32, QLatin1Char('1')), true },
        { QString(33, QLatin1Char('1')), false },
        { QStringLiteral(""), false },
        { QStringLiteral("1..2"), false },
        { QStringLiteral("1.2."), false },
        { QStringLiteral(".1"), false },
        { QStringLiteral("2./../../x"), false },
        { QStringLiteral("1.2/x"), false },
        { QStringLiteral("1.2 "), false },
        { QStringLiteral("1.2a"), false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ApplicationUpdater::isVersionText(c.text), c.version) << c.text.toStdString();
}

// A revision counts only at the exact path Config, Brand, Family, Product, Revisions, with
// matching names, id and platform. Each result is the version and the image URL joined by a bar,
// so a missing attribute leaves its side empty, as in "1.3|" or "|v".
TEST(UpdateFeedTest, OnlyRevisionsOnTheProductsPathAreRead)
{
    const UpdateFeed::Product product { QStringLiteral("Corvane"), QStringLiteral("Quillon"), QStringLiteral("Quillon"),
        QStringLiteral("0x1"), QStringLiteral("Linux") };
    // The brand argument is an opening tag only; the template closes it. That lets a case change
    // or drop the Name attribute while the rest of the path still matches.
    const auto wrap = [](const QString& brand, const QString& revisions) {
        return QStringLiteral("<Config>%1<Family Name=\"Quillon\"><Product Name=\"Quillon\" ProductID=\"0x1\">"
                              "<Revisions>%2</Revisions></Product></Family></Brand></Config>")
            .arg(brand, revisions)
            .toUtf8();
    };
    const QString corvane = QStringLiteral("<Brand Name=\"Corvane\">");
    const QString revision = QStringLiteral("<Revision Platform=\"Linux\" Version=\"1.2\" ImageUrl=\"u\"/>");
    const struct
    {
        const char* name;
        QByteArray feed;
        QStringList revisions;
    } cases[] = {
        { "one revision", wrap(corvane, revision), { QStringLiteral("1.2|u") } },
        { "missing attributes stay empty",
            wrap(corvane,
                QStringLiteral("<Revision Platform=\"Linux\" Version=\"1.3\"/>"
                               "<Revision Platform=\"Linux\" ImageUrl=\"v\"/>")),
            { QStringLiteral("1.3|"), QStringLiteral("|v") } },
        { "in the feed's order, after other elements and text",
            wrap(corvane,
                QStringLiteral("<Revision Platform=\"Linux\" Version=\"2\" ImageUrl=\"a\"><Note/></Revision> text "
                               "<!-- c --><Other/><Revision Platform=\"Linux\" Version=\"1\" ImageUrl=\"b\"/>")),
            { QStringLiteral("2|a"), QStringLiteral("1|b") } },
        { "another brand", wrap(QStringLiteral("<Brand Name=\"Other\">"), revision), {} },
        { "a brand without a name", wrap(QStringLiteral("<Brand>"), revision), {} },
        { "another platform",
            wrap(corvane, QStringLiteral("<Revision Platform=\"Win\" Version=\"1.2\" ImageUrl=\"u\"/>")), {} },
        { "a revision below a revision",
            wrap(corvane, QStringLiteral("<Revision Platform=\"Mac\">%1</Revision>").arg(revision)), {} },
        { "a revision one level too deep", wrap(corvane, QStringLiteral("<Extra>%1</Extra>").arg(revision)), {} },
        { "a platform attribute in a namespace",
            wrap(corvane,
                QStringLiteral("<Revision xmlns:x=\"urn:x\" x:Platform=\"Linux\" Version=\"1\" ImageUrl=\"u\"/>")),
            {} },
        { "a revision in another namespace than the document's",
            wrap(
                corvane, QStringLiteral("<Revision xmlns=\"urn:x\" Platform=\"Linux\" Version=\"1\" ImageUrl=\"u\"/>")),
            {} },
        { "a document element other than Config",
            QStringLiteral("<Feed>%1</Feed>").arg(QString::fromUtf8(wrap(corvane, revision))).toUtf8(), {} },
        { "a second brand element after the first",
            QByteArray("<Config><Brand Name=\"Other\"/><Brand Name=\"Corvane\"><Family Name=\"Quillon\">"
                       "<Product Name=\"Quillon\" ProductID=\"0x1\"><Revisions>")
                + revision.toUtf8() + "</Revisions></Product></Family></Brand></Config>",
            { QStringLiteral("1.2|u") } },
        { "the product's id differs",
            QByteArray("<Config><Brand Name=\"Corvane\"><Family Name=\"Quillon\">"
                       "<Product Name=\"Quillon\" ProductID=\"0x2\"><Revisions>")
                + revision.toUtf8() + "</Revisions></Product></Family></Brand></Config>",
            {} },
    };
    for (const auto& c : cases) {
        const std::optional<QStringList> revisions = UpdateFeed::revisions(c.feed, product);
        // A well-formed feed without a match must give an empty list, not an empty optional. The
        // optional is empty only for a feed that cannot be parsed.
        ASSERT_TRUE(revisions.has_value()) << c.name;
        EXPECT_EQ(*revisions, c.revisions) << c.name;
    }
}

// Covers empty input, unclosed elements, a second document element and an undeclared entity. In
// the third feed a matching revision has been read in full before the error appears, so the parser
// has to drop results it already collected instead of returning them.
TEST(UpdateFeedTest, AFeedThatIsNotWellFormedGivesNothing)
{
    const UpdateFeed::Product product { QStringLiteral("Corvane"), QStringLiteral("Quillon"), QStringLiteral("Quillon"),
        QStringLiteral("0x1"), QStringLiteral("Linux") };
    const QByteArray feeds[] = {
        "",
        "<Config><Brand Name=\"Corvane\">",
        // Well-formed up to a revision that would be chosen.
        "<Config><Brand Name=\"Corvane\"><Family Name=\"Quillon\"><Product Name=\"Quillon\" ProductID=\"0x1\">"
        "<Revisions><Revision Platform=\"Linux\" Version=\"1.2\" ImageUrl=\"u\"/></Revisions></Product>"
        "</Family></Brand></Config><Config/>",
        "<Config><Brand Name=\"&undeclared;\"/></Config>",
    };
    for (const QByteArray& feed : feeds)
        EXPECT_FALSE(UpdateFeed::revisions(feed, product).has_value()) << feed.toStdString();
}

// The newest valid revision wins wherever it stands in the feed. Between equal versions the first
// stays: 1.2 followed by 1.2.0 keeps 1.2 and its URL. The "nothing newer" case needs a running
// version of at least 1.1.3, and the other cases need one below 1.2.
TEST_F(ApplicationUpdaterTest, TheFeedOffersTheNewestVersionForThisPlatform)
{
    // These addresses use plain HTTP and are still accepted because the host is the local machine;
    // the last case shows that another host is refused over the same scheme.
    const QString a = QStringLiteral("http://127.0.0.1/a.exe");
    const QString b = QStringLiteral("http://127.0.0.1/b.exe");
    const struct
    {
        const char* name;
        std::vector<Revision> revisions;
        QString latest;
        QString url;
    } cases[] = {
        { "nothing newer", { { "1.1.2", a }, { "1.1.3", a }, { "1.0.9", a } }, QString(), QString() },
        { "a longer version", { { "1.2", a }, { "1.2.0.1", b } }, QStringLiteral("1.2.0.1"), b },
        { "a longer version first", { { "1.2.0.1", b }, { "1.2", a } }, QStringLiteral("1.2.0.1"), b },
        { "an equal version later", { { "1.2", a }, { "1.2.0", b } }, QStringLiteral("1.2"), a },
        { "other platforms", { { "9.0", b, QStringLiteral("Win") }, { "8.0", b, QStringLiteral("Mac") }, { "1.2", a } },
            QStringLiteral("1.2"), a },
        { "no version", { { "", b }, { "1.2", a } }, QStringLiteral("1.2"), a },
        { "a version that leaves the folder", { { "2./../../x", b }, { "1.2", a } }, QStringLiteral("1.2"), a },
        { "an image of another scheme", { { "3.0", QStringLiteral("file:///etc/passwd") }, { "1.2", a } },
            QStringLiteral("1.2"), a },
        // Anyone on a plain-HTTP path could swap the installer.
        { "an image over plain HTTP", { { "3.0", QStringLiteral("http://updates.example/c.exe") }, { "1.2", a } },
            QStringLiteral("1.2"), a },
    };
    // Each case runs twice, once without a namespace and once with a default one, and must give
    // the same result, so the lookup has to follow the namespace of the document.
    for (const QString& namespaceUri : { QString(), QStringLiteral("urn:corvane:update") }) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (namespaceUri.isEmpty() ? " (plain)" : " (namespaced)"));
            ServeFeed(Feed(c.revisions, namespaceUri));
            auto updater = Make();
            QSignalSpy offered(updater.get(), &ApplicationUpdater::latestVersionChanged);
            Check(*updater);
            EXPECT_EQ(updater->latestVersion(), c.latest);
            EXPECT_EQ(updater->downloadUrl(), c.url);
            // The signal marks a real offer: it comes exactly once when a version is found and not
            // at all when nothing is newer.
            EXPECT_EQ(offered.size(), c.latest.isEmpty() ? 0 : 1);
            EXPECT_EQ(updater->updateState(),
                c.latest.isEmpty() ? ApplicationUpdater::CheckForUpdate : ApplicationUpdater::DownloadUpdate);
            EXPECT_TRUE(errors.isEmpty());
            // A check alone must not write to the cache folder.
            EXPECT_TRUE(CacheFiles().isEmpty());
        }
    }
}

// The feed arrives with a good HTTP status but ends inside an open element, so the failure has to
// come from parsing. It is reported once, and the updater returns to the state in which a new
// check can start.
TEST_F(ApplicationUpdaterTest, AFeedThatIsNotXmlFailsToParse)
{
    ServeFeed("<Config><Brand Name=\"Corvane\">");
    auto updater = Make();
    Check(*updater);
    EXPECT_EQ(errors, QStringList { ApplicationUpdater::feedParseError });
    EXPECT_EQ(updater->updateState(), ApplicationUpdater::CheckForUpdate);
    EXPECT_TRUE(updater->latestVersion().isEmpty());
}

// The namespace URI comes from the feed and is therefore plain data. The crafted one closes a
// string and names a local file that holds version 7.0; the check must still find 1.2 from the
// served feed.
TEST_F(ApplicationUpdaterTest, ANamespaceCannotRewriteTheQuery)
{
    QTemporaryDir secrets;
    const QString secret = secrets.filePath(QStringLiteral("secret.xml"));
    QFile file(secret);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<Config><Brand Name=\"Corvane\"><Family Name=\"Quillon\"><Product Name=\"Quillon\" ProductID=\"0x1\">"
               "<Revisions><Revision Platform=\"Win\" Version=\"7.0\" ImageUrl=\"http://127.0.0.1/secret.exe\"/>"
               "</Revisions></Product></Family></Brand></Config>");
    // Closing flushes the content to disk, so the local file would really be readable if the
    // namespace text were carried out as a query.
    file.close();
    // Spliced into the query as it stands, this would read the local file.
    const QString crafted = QStringLiteral("urn:x\"; declare default element namespace \"\"; doc(\"file://%1\")"
                                           "/Config/Brand/Family/Product/Revisions/Revision/string(@Version) , \"")
                                .arg(secret);
    ServeFeed(Feed({ { "1.2", QStringLiteral("http://127.0.0.1/a.exe") } }, crafted));
    auto updater = Make();
    Check(*updater);
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(updater->latestVersion(), QStringLiteral("1.2"));
    EXPECT_EQ(updater->downloadUrl(), QStringLiteral("http://127.0.0.1/a.exe"));
}

// With no URL configured the check still passes through the busy state, as Check demands, and then
// ends without an error or a request.
TEST_F(ApplicationUpdaterTest, WithoutAFeedACheckEndsAtOnceAndSendsNothing)
{
    auto updater = Make(QString(), QString());
    QSignalSpy idle(updater.get(), &ApplicationUpdater::isIdleChanged);
    Check(*updater);
    EXPECT_EQ(updater->updateState(), ApplicationUpdater::CheckForUpdate);
    // One change to busy and one back to idle.
    EXPECT_EQ(idle.size(), 2);
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_TRUE(errors.isEmpty());
}

// When the offered version already lies in the cache with a matching size, the updater goes
// straight to the install step. The request list holds only the feed, which proves that the
// installer was not fetched again.
TEST_F(ApplicationUpdaterTest, ACachedInstallerOfTheNewestVersionIsOfferedForInstall)
{
    Put(QStringLiteral("1.2.0.exe"));
    ServeFeed(Feed({ { "1.2.0", Url(QStringLiteral("/files/1.2.0.exe")) } }));
    auto updater = Make();
    Check(*updater);
    EXPECT_EQ(updater->updateState(), ApplicationUpdater::InstallUpdate);
    EXPECT_EQ(updater->installerPath(), QDir(cacheFolder()).filePath(QStringLiteral("1.2.0.exe")));
    EXPECT_EQ(server.requests(), QStringList { QStringLiteral("/quillon/update.xml") });
}

TEST_F(ApplicationUpdaterTest, ADownloadLeavesOnlyTheNewInstallerAndInstallsIt)
{
    // 300 * 1024 is 307200 bytes, large enough that the content check means more than it would for
    // a few bytes.
    const QByteArray installer(300 * 1024, 'x');
    Put(QStringLiteral("1.1.9.exe"));
    Put(QStringLiteral("junk.tmp"));
    ServeFeed(Feed({ { "1.2", Url(QStringLiteral("/files/1.2.exe")) } }));
    server.setBody(QStringLiteral("/files/1.2.exe"), installer);
    auto updater = Make();
    Check(*updater);
    ASSERT_EQ(updater->updateState(), ApplicationUpdater::DownloadUpdate);

    QSignalSpy progress(updater.get(), &ApplicationUpdater::progressChanged);
    QSignalSpy downloaded(updater.get(), &ApplicationUpdater::updateDownloaded);
    updater->downLoadUpdate();
    EXPECT_FALSE(updater->isIdle());
    ASSERT_TRUE(Settle(*updater));
    EXPECT_EQ(downloaded.size(), 1);
    EXPECT_EQ(updater->updateState(), ApplicationUpdater::InstallUpdate);
    // The older installer, its size record and the stray file are gone. What stays is the new
    // installer and the record that a later check compares with its size.
    EXPECT_EQ(CacheFiles(), (QStringList { QStringLiteral("1.2.exe"), QStringLiteral("1.2.exe.size") }));
    QFile file(QDir(cacheFolder()).filePath(QStringLiteral("1.2.exe")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), installer);
    ASSERT_FALSE(progress.isEmpty());
    for (const auto& value : progress) {
        EXPECT_GE(value[0].toDouble(), 0.0);
        EXPECT_LE(value[0].toDouble(), 1.0);
    }
    // The bar has to end full, not merely stay within its range.
    EXPECT_DOUBLE_EQ(progress.last()[0].toDouble(), 1.0);

    updater->installUpdate();
    // The launch is deferred to the event loop: nothing has been opened when installUpdate
    // returns. The quit callback follows an accepted launch, so waiting for the quit also covers
    // the launch.
    EXPECT_TRUE(launcher->opened.isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return quits == 1; }, settleMilliseconds));
    EXPECT_EQ(launcher->opened, QStringList { file.fileName() });
}

// An installer whose size is not the one its download ended with (cut short
// or changed since) is removed, never offered: the check offers the download.
TEST_F(ApplicationUpdaterTest, ACachedInstallerOfAnotherSizeIsRemovedNotOffered)
{
    Put(QStringLiteral("1.2.0.exe"), "install", 9);
    Put(QStringLiteral("1.1.9.exe"), "installer");
    // Without its size record this installer cannot be verified, so it must not be offered either,
    // although its content is whole.
    QFile::remove(QDir(cacheFolder()).filePath(QStringLiteral("1.1.9.exe.size")));
    ServeFeed(Feed({ { "1.2.0", Url(QStringLiteral("/files/1.2.0.exe")) } }));
    auto updater = Make();
    Check(*updater);
    EXPECT_EQ(updater->updateState(), ApplicationUpdater::DownloadUpdate);
    EXPECT_FALSE(CacheFiles().contains(QStringLiteral("1.2.0.exe")));

    // Nor does a failed check fall back to one.
    server.close();
    QSignalSpy cached(updater.get(), &ApplicationUpdater::showCachedInfo);
    // Forgets the version found by the first check, so the second starts afresh, this time against
    // a closed server.
    updater->reset();
    Check(*updater);
    EXPECT_TRUE(cached.isEmpty());
    EXPECT_EQ(updater->updateState(), ApplicationUpdater::CheckForUpdate);
    // The unrecorded 1.1.9 installer has to be gone too by now, not just the one with the wrong
    // size.
    EXPECT_TRUE(CacheFiles().isEmpty());
}

// A download whose installer cannot be kept under its name fails with the
// error text; "Download complete" is never offered.
TEST_F(ApplicationUpdaterTest, AnInstallerThatCannotBeKeptFailsTheDownload)
{
    ServeFeed(Feed({ { "1.2", Url(QStringLiteral("/files/1.2.exe")) } }));
    server.setBody(QStringLiteral("/files/1.2.exe"), QByteArray(1000, 'x'));
    // A folder that is not empty where the installer goes.
    ASSERT_TRUE(QDir().mkpath(cacheFolder() + QStringLiteral("/1.2.exe/inside")));
    auto updater = Make();
    Check(*updater);
    ASSERT_EQ(updater->updateState(), ApplicationUpdater::DownloadUpdate);
    QSignalSpy downloaded(updater.get(), &ApplicationUpdater::updateDownloaded);
    // The transfer itself succeeds here. The failure comes when the finished file should take the
    // name 1.2.exe, which a folder with content already holds.
    updater->downLoadUpdate();
    ASSERT_TRUE(Settle(*updater));
    EXPECT_TRUE(downloaded.isEmpty());
    EXPECT_EQ(errors, QStringList { unknown });
    EXPECT_EQ(updater->updateState(), ApplicationUpdater::CheckForUpdate);
    // The blocking folder is not counted, as CacheFiles lists files only; this checks that neither
    // a partial file nor a size record is left.
    EXPECT_TRUE(CacheFiles().isEmpty());
}

// A version is offered once: the next start says nothing of it.
TEST(ApplicationUpdaterOfferTest, AVersionIsOfferedOnce)
{
    // No fixture is needed: with empty paths and default options the updater is used only for its
    // memory of offered versions.
    ApplicationUpdater updater(QString(), QString(), QString(), ApplicationUpdater::Options {});
    // An empty version means there is nothing to offer, so it is refused even the first time.
    EXPECT_FALSE(updater.offerOnce(QString()));
    EXPECT_TRUE(updater.offerOnce(QStringLiteral("1.2")));
    EXPECT_FALSE(updater.offerOnce(QStringLiteral("1.2")));
    // A second object plays the next start of the application. It must know about 1.2 although it
    // never offered it itself, and still let 1.3 through.
    ApplicationUpdater next(QString(), QString(), QString(), ApplicationUpdater::Options {});
    EXPECT_FALSE(next.offerOnce(QStringLiteral("1.2")));
    EXPECT_TRUE(next.offerOnce(QStringLiteral("1.3")));
    // This test has no fixture whose TearDown would clear the group, so it does so itself.
    QSettings().remove(QStringLiteral("ApplicationUpdater"));
}

TEST_F(ApplicationUpdaterTest, ARefusedInstallerDoesNotQuit)
{
    launcher->accept = false;
    Put(QStringLiteral("1.2.exe"));
    ServeFeed(Feed({ { "1.2", Url(QStringLiteral("/files/1.2.exe")) } }));
    auto updater = Make();
    Check(*updater);
    ASSERT_EQ(updater->updateState(), ApplicationUpdater::InstallUpdate);
    updater->installUpdate();
    EXPECT_TRUE(QTest::qWaitFor([&] { return launcher->opened.size() == 1; }, settleMilliseconds));
    // Gives a quit queued behind the launch the chance to run; without this the zero below could
    // merely mean that it was checked too early.
    QCoreApplication::processEvents();
    EXPECT_EQ(quits, 0);
    EXPECT_EQ(errors, QStringList { QStringLiteral("The installer could not be started.") });
}

// The redirect leads to another path on the same server. The file is still stored as 1.2.exe, and
// the content shows that the body came from the target and not from the redirect reply.
TEST_F(ApplicationUpdaterTest, ADownloadFollowsARedirect)
{
    HttpResponse moved = Status(302, "Found");
    moved.headers.append({ "Location", Url(QStringLiteral("/mirror/1.2.exe")).toUtf8() });
    server.setResponse(QStringLiteral("/files/1.2.exe"), moved);
    server.setBody(QStringLiteral("/mirror/1.2.exe"), "the installer");
    ServeFeed(Feed({ { "1.2", Url(QStringLiteral("/files/1.2.exe")) } }));
    auto updater = Make();
    Check(*updater);
    updater->downLoadUpdate();
    ASSERT_TRUE(Settle(*updater));
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(updater->updateState(), ApplicationUpdater::InstallUpdate);
    QFile file(QDir(cacheFolder()).filePath(QStringLiteral("1.2.exe")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("the installer"));
}

// Without a Content-Length header Qt reports a total of -1. Dividing by it would turn 65536
// received bytes into a progress of -65536, so the updater has to treat an unknown total
// separately.
TEST_F(ApplicationUpdaterTest, AnUnknownTotalGivesNoNegativeProgress)
{
    HttpResponse unsized;
    unsized.body = QByteArray(64 * 1024, 'u');
    unsized.sendLength = false;
    server.setResponse(QStringLiteral("/files/1.2.exe"), unsized);
    ServeFeed(Feed({ { "1.2", Url(QStringLiteral("/files/1.2.exe")) } }));
    auto updater = Make();
    Check(*updater);
    QSignalSpy progress(updater.get(), &ApplicationUpdater::progressChanged);
    updater->downLoadUpdate();
    ASSERT_TRUE(Settle(*updater));
    EXPECT_EQ(updater->updateState(), ApplicationUpdater::InstallUpdate);
    for (const auto& value : progress)
        EXPECT_GE(value[0].toDouble(), 0.0);
}

// Pairs a server reply for the installer with the one error text the updater must report for it.
struct FailureCase
{
    const char* name;
    HttpResponse response;
    QString text;
};

// Each reply must end the download with exactly one error, progress back at zero and an empty
// cache folder. The feed stays good throughout, so the check succeeds and only the download fails.
TEST_F(ApplicationUpdaterTest, AFailedDownloadLeavesNoFileAndSaysWhy)
{
    HttpResponse truncated;
    truncated.body = QByteArray(100 * 1024, 't');
    truncated.truncateAt = 1000;
    HttpResponse partialContent = Status(206, "Partial Content");
    HttpResponse large;
    large.body = QByteArray(100 * 1024, 'i');
    const FailureCase cases[] = {
        { "not found", Status(404, "Not Found"), notFound },
        { "server error", Status(500, "Internal Server Error"), serverTrouble },
        // The closing connection fails the reply before its length is checked.
        { "a truncated body", truncated, connectFailed },
        { "a success other than 200", partialContent, unknown },
        { "an installer past the bound", large, ApplicationUpdater::installerTooLargeError },
    };
    // The truncated body stops below the bound.
    QSettings().setValue(QStringLiteral("Bounds/InstallerBytes"), 50 * 1024);
    // The bound set above is 51200 bytes. The large body has 102400 and exceeds it, while the
    // truncated one stops after 1000, so it fails for its broken connection and not for its size.
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The list belongs to the fixture and would otherwise carry the texts of earlier cases
        // into this one.
        errors.clear();
        server.setResponse(QStringLiteral("/files/1.2.exe"), c.response);
        ServeFeed(Feed({ { "1.2", Url(QStringLiteral("/files/1.2.exe")) } }));
        auto updater = Make();
        Check(*updater);
        ASSERT_EQ(updater->updateState(), ApplicationUpdater::DownloadUpdate);
        updater->downLoadUpdate();
        ASSERT_TRUE(Settle(*updater));
        EXPECT_EQ(errors, QStringList { c.text });
        EXPECT_EQ(updater->updateState(), ApplicationUpdater::CheckForUpdate);
        EXPECT_DOUBLE_EQ(updater->progress(), 0.0);
        EXPECT_TRUE(CacheFiles().isEmpty());
    }
    // TearDown clears only the ApplicationUpdater group, so this key is removed here to keep the
    // small bound from later tests.
    QSettings().remove(QStringLiteral("Bounds/InstallerBytes"));
}

// When the feed cannot be fetched, the error is still reported, but the newest usable installer in
// the cache is then offered. 1.10.0 beats 1.9.0 by number. The .tmp and .bak files do not end in
// .exe, and 4..0.exe has a matching size record, so only its malformed version rules it out.
TEST_F(ApplicationUpdaterTest, AFailedCheckFallsBackToTheNewestCachedInstaller)
{
    Put(QStringLiteral("1.9.0.exe"));
    Put(QStringLiteral("1.10.0.exe"));
    Put(QStringLiteral("2.0.0.exe.tmp"));
    Put(QStringLiteral("3.0.exe.bak"));
    Put(QStringLiteral("4..0.exe"));
    // The order matters. The first case relies on no feed having been set, the second sets an
    // error reply that stays, and the last closes the server, which the loop does not open again.
    const struct
    {
        const char* name;
        std::function<void()> serve;
        QString text;
    } cases[] = {
        { "not found", [] {}, notFound },
        { "server error",
            [this] { server.setResponse(QStringLiteral("/quillon/update.xml"), Status(500, "Internal Server Error")); },
            serverTrouble },
        { "refused", [this] { server.close(); }, connectFailed },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        errors.clear();
        c.serve();
        auto updater = Make();
        QSignalSpy cached(updater.get(), &ApplicationUpdater::showCachedInfo);
        // Settle's extra rounds matter here: the look into the cache is queued after the failure,
        // so it can still be pending when the updater first reports idle.
        Check(*updater);
        EXPECT_EQ(errors, QStringList { c.text });
        EXPECT_EQ(cached.size(), 1);
        EXPECT_EQ(updater->updateState(), ApplicationUpdater::InstallUpdate);
        EXPECT_EQ(updater->latestVersion(), QStringLiteral("1.10.0"));
        EXPECT_EQ(updater->installerPath(), QDir(cacheFolder()).filePath(QStringLiteral("1.10.0.exe")));
    }
}

// Cancelling is the user's choice and not a failure to reach the server, so it must end with the
// canceled text and without offering an older cached installer. 1.1.999 is such a candidate,
// placed after the check so that it is there when the download starts.
TEST_F(ApplicationUpdaterTest, ACanceledDownloadSkipsTheCachedInstaller)
{
    Put(QStringLiteral("1.1.9.exe"));
    HttpResponse stalled;
    stalled.body = QByteArray(100 * 1024, 's');
    stalled.stallAt = 1000;
    server.setResponse(QStringLiteral("/files/1.2.exe"), stalled);
    ServeFeed(Feed({ { "1.2", Url(QStringLiteral("/files/1.2.exe")) } }));
    Put(QStringLiteral("1.1.99.exe"));
    auto updater = Make();
    Check(*updater);
    // A newer installer than the running one, older than the offered one.
    Put(QStringLiteral("1.1.999.exe"));
    QSignalSpy cached(updater.get(), &ApplicationUpdater::showCachedInfo);
    updater->downLoadUpdate();
    // The server stops after 1000 of 102400 bytes, so the download cannot finish by itself.
    // Waiting until it is in progress makes sure that a running transfer is cancelled and not one
    // that has yet to begin.
    ASSERT_TRUE(QTest::qWaitFor([&] { return updater->downloadInProgress(); }, settleMilliseconds));
    EXPECT_FALSE(updater->isIdle());
    updater->cancelDownload();
    ASSERT_TRUE(Settle(*updater));
    EXPECT_EQ(errors, QStringList { canceled });
    EXPECT_TRUE(cached.isEmpty());
    EXPECT_EQ(updater->updateState(), ApplicationUpdater::CheckForUpdate);
    EXPECT_FALSE(CacheFiles().contains(QStringLiteral("1.2.exe.tmp")));
}

// The connection stays open but no more bytes arrive, so only the updater's own timer can end the
// download. The partial file must be gone afterwards.
TEST_F(ApplicationUpdaterTest, AStalledDownloadTimesOut)
{
    // Has to come before Make, which copies the value into the options. It is short so that the
    // timeout falls within the wait in Settle.
    stallTimeoutMs = 300;
    HttpResponse stalled;
    stalled.body = QByteArray(100 * 1024, 's');
    stalled.stallAt = 1000;
    server.setResponse(QStringLiteral("/files/1.2.exe"), stalled);
    ServeFeed(Feed({ { "1.2", Url(QStringLiteral("/files/1.2.exe")) } }));
    auto updater = Make();
    Check(*updater);
    updater->downLoadUpdate();
    ASSERT_TRUE(Settle(*updater));
    EXPECT_EQ(errors, QStringList { timedOut });
    EXPECT_EQ(updater->updateState(), ApplicationUpdater::CheckForUpdate);
    EXPECT_FALSE(updater->downloadInProgress());
    EXPECT_TRUE(CacheFiles().isEmpty());
}

TEST_F(ApplicationUpdaterTest, ValidationModeSwitchesTheFeed)
{
    ServeFeed(Feed({ { "1.2", Url(QStringLiteral("/files/1.2.exe")) } }));
    server.setBody(
        QStringLiteral("/quillon-test/update.xml"), Feed({ { "1.3", Url(QStringLiteral("/files/1.3.exe")) } }));
    auto updater = Make();
    QSignalSpy states(updater.get(), &ApplicationUpdater::updateStateChanged);
    QSignalSpy modes(updater.get(), &ApplicationUpdater::validationModeChanged);
    // Validation mode is off at the start, so setting the same value again must not emit anything.
    updater->setValidationMode(false);
    EXPECT_TRUE(states.isEmpty());
    EXPECT_TRUE(modes.isEmpty());

    updater->setValidationMode(true);
    ASSERT_EQ(states.size(), 1);
    // The state signal is emitted on the switch and carries the state in which a new check can be
    // started, as results from the other feed no longer apply.
    EXPECT_EQ(states[0][0].value<ApplicationUpdater::UpdateState>(), ApplicationUpdater::CheckForUpdate);
    EXPECT_EQ(modes.size(), 1);
    Check(*updater);
    EXPECT_EQ(updater->latestVersion(), QStringLiteral("1.3"));

    updater->setValidationMode(false);
    Check(*updater);
    // One request per check, in this order. Switching the mode sends nothing by itself.
    EXPECT_EQ(server.requests(),
        (QStringList { QStringLiteral("/quillon-test/update.xml"), QStringLiteral("/quillon/update.xml") }));
    // The lower version 1.2 is reported although 1.3 was found before, so the result of one feed
    // must not hold back that of the other.
    EXPECT_EQ(updater->latestVersion(), QStringLiteral("1.2"));
}

// An updater remembers the newest version it found, so a repeated check with the same feed stays
// quiet. reset() clears that memory, and the next check offers 1.2 a second time.
TEST_F(ApplicationUpdaterTest, ResetOffersTheSameVersionAgain)
{
    ServeFeed(Feed({ { "1.2", Url(QStringLiteral("/files/1.2.exe")) } }));
    auto updater = Make();
    QSignalSpy offered(updater.get(), &ApplicationUpdater::latestVersionChanged);
    Check(*updater);
    Check(*updater);
    // The same newest version again: nothing to offer.
    EXPECT_EQ(offered.size(), 1);
    EXPECT_EQ(updater->updateState(), ApplicationUpdater::CheckForUpdate);

    QSignalSpy anything(updater.get(), &ApplicationUpdater::updateStateChanged);
    updater->reset();
    // The second check already left the state at CheckForUpdate, so the reset changes no state and
    // must not emit the signal.
    EXPECT_TRUE(anything.isEmpty());
    EXPECT_TRUE(updater->latestVersion().isEmpty());
    EXPECT_TRUE(updater->isIdle());
    Check(*updater);
    EXPECT_EQ(offered.size(), 2);
    EXPECT_EQ(updater->updateState(), ApplicationUpdater::DownloadUpdate);
}

} // namespace
