/*
 * Runs whole firmware checks against a local HTTP server and compares the status, the messages and
 * what is kept on disk. Each table row goes through Run, which lays down the earlier image and
 * settings, sets the server's answers, points the application's settings at a base address and
 * starts the check. Downloads finish through the event loop, so Run polls until the expected end
 * state appears. The last two tests cover the error texts and the check count without a server
 * answer.
 */
#include "loudspeakerlink/firmware/FileDownloader.h"
#include "loudspeakerlink/firmware/KWDFirmware.h"

#include "FirmwareDoubles.h"
#include "HttpTestServer.h"

#include "shell/FileService.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QCryptographicHash>
#include <QtCore/QFile>
#include <QtCore/QSettings>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <map>
#include <optional>

// Texts in failure messages.
void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

using HttpStub::HttpResponse;
using Vorp::KWDFirmware;

// Gives 32 lowercase hex digits, the form used both for the checksum the server sends and for the
// one in the settings.
QByteArray Md5Of(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex();
}

HttpResponse Ok(const QByteArray& body)
{
    HttpResponse response;
    response.body = body;
    return response;
}

// Needed where an earlier row of the same test has already set an answer for the file, since
// leaving the file out of the row would serve that older answer.
HttpResponse NotFound()
{
    HttpResponse response;
    response.status = 404;
    response.reason = "Not Found";
    return response;
}

// Messages are compared letter by letter, so the uneven blanks before the dots in these texts
// matter.
const QString trying = QStringLiteral("Trying to connect to server ...");
const QString checking = QStringLiteral("Checking for firmware update  ...");
const QString upToDate = QStringLiteral("Already up to date  ...");
const QString problem = QStringLiteral("Problem downloading firmware. Try again.");
const QString notFound
    = QStringLiteral("The content requested was not found in the remote server. Please contact customer care.");

// A bound, not a pause: a loaded machine moves 16 MiB through a sanitised
// build slowly.
constexpr int settleMilliseconds = 60000;

// An image and its version belong together. An empty image means that nothing is stored, and Store
// then writes no version either.
struct Stored
{
    QString version;
    QByteArray image;
};

struct Case
{
    const char* name;
    // Keys are file names below "/kwd300/". A file left out is not reset, so it answers as the
    // rows before it left it.
    std::map<QString, HttpResponse> files;
    Stored stored;
    KWDFirmware::Status status;
    QStringList messages;
    // What is kept afterwards, on disk and in the settings.
    Stored kept;
    // Empty: the test server's "/kwd300/".
    QString base = QString();
};

class FirmwareCheckTest : public ::testing::Test
{
protected:
    // The names must be set before Run makes a QSettings without arguments, which finds its place
    // by them. The server must listen before its address is asked for.
    void SetUp() override
    {
        QCoreApplication::setOrganizationName(QStringLiteral("Corvane"));
        QCoreApplication::setApplicationName(QStringLiteral("Quillon"));
        ASSERT_TRUE(server.listen());
    }

    // Removes the image and the whole "Firmware" group first, so nothing from the row before
    // survives. With an empty image it stops there. Otherwise the checksum written is that of the
    // image, giving a consistent earlier download. The file closes when the function ends, which
    // flushes the image before the firmware object reads it.
    void Store(const Stored& stored)
    {
        QFile::remove(imagePath());
        QSettings settings(QStringLiteral("CorvanePro"), QStringLiteral("KWDConnect"));
        settings.remove(QStringLiteral("Firmware"));
        if (stored.image.isEmpty())
            return;
        QFile file(imagePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(stored.image);
        settings.setValue(QStringLiteral("Firmware/Version"), stored.version);
        settings.setValue(QStringLiteral("Firmware/MD5"), QString::fromLatin1(Md5Of(stored.image)));
    }

    Stored Kept()
    {
        // A missing file leaves the image empty, which is the expected result for rows that keep
        // nothing.
        QFile file(imagePath());
        QSettings settings(QStringLiteral("CorvanePro"), QStringLiteral("KWDConnect"));
        Stored kept;
        if (file.open(QIODevice::ReadOnly))
            kept.image = file.readAll();
        kept.version = settings.value(QStringLiteral("Firmware/Version")).toString();
        // Checks in passing that the stored checksum fits the image on disk. Without an image
        // there must be no checksum, so a half-finished change shows up here.
        EXPECT_EQ(settings.value(QStringLiteral("Firmware/MD5")).toString(),
            kept.image.isEmpty() ? QString() : QString::fromLatin1(Md5Of(kept.image)));
        return kept;
    }

    static QString imagePath() { return Vorp::FileService::appDataPath() + QStringLiteral("/SerialFlash.bin"); }

    void Run(const Case& c)
    {
        SCOPED_TRACE(c.name);
        Store(c.stored);
        // The server lives as long as the test, not the row, so answers pile up from row to row.
        // The row without a version file must therefore come before the first row that sets one.
        for (const auto& file : c.files)
            server.setResponse(QStringLiteral("/kwd300/") + file.first, file.second);
        // Tests for null, not for empty: a row with QStringLiteral("") is empty but not null, so
        // it replaces the server's address and leaves no server configured.
        const QString base = c.base.isNull() ? server.url(QStringLiteral("/kwd300/")).toString() : c.base;
        QSettings().setValue(QStringLiteral("Endpoints/FirmwareBaseUrl"), base);

        Vorp::KWDFirmwareOptions options;
        options.messageMilliseconds = 0;
        KWDFirmware firmware(&speakers, &link, nullptr, options);
        // The listeners are in place before the check starts, so its first message is not missed.
        QStringList messages;
        QObject::connect(&firmware, &KWDFirmware::message, [&](const QString& text) { messages << text; });
        QSignalSpy shown(&firmware, &KWDFirmware::showMessage);
        // As the firmware screen does when it opens.
        firmware.readFirmwareSettings();
        // Requests of earlier rows are still in the server's list, so only the growth from here on
        // tells what this check asked for.
        const int requestsBefore = server.requests().size();

        firmware.checkForCurrentFirmware();
        // The status alone might match before the last message or the new version has arrived, so
        // all of them must agree. A finished download must also have hidden its message. The wait
        // ends as soon as this holds, and the time limit is used up only by a failing row.
        const bool settled = QTest::qWaitFor(
            [&] {
                return firmware.status() == c.status && messages == c.messages
                    && firmware.storedVersion() == c.kept.version
                    && (firmware.status() != KWDFirmware::Download || (!shown.isEmpty() && !shown.last()[0].toBool()));
            },
            settleMilliseconds);
        EXPECT_TRUE(settled);
        // These repeat the parts of the wait's condition, so that a timeout shows which part was
        // wrong.
        EXPECT_EQ(firmware.status(), c.status);
        EXPECT_EQ(messages, c.messages);
        EXPECT_EQ(firmware.storedVersion(), c.kept.version);
        // Reads the disk and the settings afresh, where storedVersion above asks the firmware
        // object.
        const Stored kept = Kept();
        EXPECT_EQ(kept.version, c.kept.version);
        EXPECT_EQ(kept.image, c.kept.image);
        if (c.base.isNull()) {
            EXPECT_GT(server.requests().size(), requestsBefore);
        } else {
            // A row with its own base address must fail before any request reaches the test
            // server.
            EXPECT_EQ(server.requests().size(), requestsBefore);
        }
        // Only an up-to-date answer hides its message by itself.
        if (c.messages.contains(upToDate)) {
            EXPECT_TRUE(
                QTest::qWaitFor([&] { return !shown.isEmpty() && !shown.last()[0].toBool(); }, settleMilliseconds));
        }
    }

    // The firmware object in Run takes pointers to the speakers and the link, which as members
    // outlive it.
    HttpStub::HttpTestServer server;
    QuillonAppTest::EmptyFirmwareSpeakers speakers;
    QuillonAppTest::OfflineFirmwareLink link;
};

TEST_F(FirmwareCheckTest, StatusAndMessagesOfACheck)
{
    // The two images differ, so the one found afterwards tells whether the download replaced the
    // stored one.
    const QByteArray old("old image bytes");
    const QByteArray image(600, 'i');
    // Blanks and line ends are dropped from the version, even inside it: " 1 .0.2 \n" equals the
    // stored "1.0.2" and nothing is fetched. An HTML page counts as no news when an image is
    // stored, but as a reason to retry when none is. Checksums are trimmed too, and one of blanks
    // alone ends in Error. In each row that ends in Error, the earlier image and version stay as
    // they were.
    const Case cases[] = {
        { "no server configured", {}, {}, KWDFirmware::RetryDownload,
            { QStringLiteral("Firmware server is not configured.") }, {}, QStringLiteral("") },
        { "a server of another scheme", {}, {}, KWDFirmware::RetryDownload,
            { QStringLiteral("Firmware server is not configured.") }, {}, QStringLiteral("ftp://127.0.0.1/kwd300/") },
        { "no version file", {}, {}, KWDFirmware::RetryDownload, { trying, notFound }, {} },
        { "an HTML page stands for the stored version", { { "version", Ok("<html><body>Sign in</body></html>") } },
            { "1.0.2", old }, KWDFirmware::None, { trying, upToDate }, { "1.0.2", old } },
        { "the stored version with a line end", { { "version", Ok("1.0.2\r\n") } }, { "1.0.2", old }, KWDFirmware::None,
            { trying, upToDate }, { "1.0.2", old } },
        { "blanks inside the version", { { "version", Ok(" 1 .0.2 \n") } }, { "1.0.2", old }, KWDFirmware::None,
            { trying, upToDate }, { "1.0.2", old } },
        { "an HTML page without a stored image", { { "version", Ok("<html></html>") } }, {}, KWDFirmware::RetryDownload,
            { trying }, {} },
        { "a checksum with a line end",
            { { "version", Ok("1.0.3") }, { "md5", Ok(Md5Of(image) + "\n") }, { "SerialFlash.bin", Ok(image) } },
            { "1.0.1", old }, KWDFirmware::Download, { trying, checking }, { "1.0.3", image } },
        { "a checksum between blanks and a Windows line end",
            { { "version", Ok("1.0.3") }, { "md5", Ok(" " + Md5Of(image) + " \r\n") },
                { "SerialFlash.bin", Ok(image) } },
            { "1.0.1", old }, KWDFirmware::Download, { trying, checking }, { "1.0.3", image } },
        { "a checksum of blanks only", { { "version", Ok("1.0.3") }, { "md5", Ok(" \r\n") } }, { "1.0.1", old },
            KWDFirmware::Error, { trying, checking }, { "1.0.1", old } },
        { "no checksum file", { { "version", Ok("1.0.3") }, { "md5", NotFound() } }, { "1.0.1", old },
            KWDFirmware::Error, { trying, checking, notFound }, { "1.0.1", old } },
        { "an image other than the checksum's",
            { { "version", Ok("1.0.3") }, { "md5", Ok(Md5Of(image)) }, { "SerialFlash.bin", Ok(old) } }, {},
            KWDFirmware::Error, { trying, checking, problem }, {} },
        { "a good image",
            { { "version", Ok("1.0.3\n") }, { "md5", Ok(Md5Of(image)) }, { "SerialFlash.bin", Ok(image) } },
            { "1.0.1", old }, KWDFirmware::Download, { trying, checking }, { "1.0.3", image } },
    };
    for (const Case& c : cases)
        Run(c);
}

TEST_F(FirmwareCheckTest, FilesPastTheirLimitFail)
{
    // One byte past the limit is the smallest size that must fail: with 16 MiB allowed, that is
    // 16777217 bytes.
    const QByteArray big(KWDFirmware::MaxImageBytes + 1, 'b');
    const QString tooLarge = Vorp::FileDownloader::tooLargeText();
    // The big image comes with its correct checksum, so only its size can make the check fail.
    // Text files past their limit give one message, while the image adds the general download
    // problem to it.
    const Case cases[] = {
        { "a version file over 1 MiB", { { "version", Ok(QByteArray(KWDFirmware::MaxTextBytes + 1, '1')) } }, {},
            KWDFirmware::RetryDownload, { trying, tooLarge }, {} },
        { "a checksum file over 1 MiB",
            { { "version", Ok("1.0.3") }, { "md5", Ok(QByteArray(KWDFirmware::MaxTextBytes + 1, 'a')) } }, {},
            KWDFirmware::Error, { trying, checking, tooLarge }, {} },
        { "an image over 16 MiB",
            { { "version", Ok("1.0.3") }, { "md5", Ok(Md5Of(big)) }, { "SerialFlash.bin", Ok(big) } }, {},
            KWDFirmware::Error, { trying, checking, tooLarge, problem }, {} },
    };
    for (const Case& c : cases)
        Run(c);
}

TEST_F(FirmwareCheckTest, ErrorTextsByNetworkError)
{
    using Reply = QNetworkReply;
    EXPECT_EQ(Vorp::FileDownloader::errorText(Reply::ConnectionRefusedError),
        "Failed to connect to server. Please check your internet connection and try again.");
    EXPECT_EQ(Vorp::FileDownloader::errorText(Reply::TimeoutError),
        "The connection timed out. Please check your internet connection and try again.");
    EXPECT_EQ(Vorp::FileDownloader::errorText(Reply::OperationCanceledError), "The operation was canceled.");
    EXPECT_EQ(Vorp::FileDownloader::errorText(Reply::ProxyAuthenticationRequiredError),
        "Proxy authentication failed. Please disable the firewall or connect to an open network.");
    // Uses the same constant as the table rows, so this text and the one shown by a whole check
    // cannot drift apart.
    EXPECT_EQ(Vorp::FileDownloader::errorText(Reply::ContentNotFoundError), notFound);
    EXPECT_EQ(Vorp::FileDownloader::errorText(Reply::InternalServerError),
        "The server is temporarily unable to handle the request at this time. Please try again after sometime.");
    EXPECT_EQ(Vorp::FileDownloader::errorText(Reply::UnknownContentError),
        "Unknown network error. Please check your internet connection and try again.");
}

// A refused value still sends the signal, carrying the old count. After 2 and then -1 the count is
// 2 and two signals have come, the second again with 2, so a display that had taken over -1 can
// return to the right number.
TEST_F(FirmwareCheckTest, ANegativeCheckCountIsRefusedButAnnounced)
{
    KWDFirmware firmware(&speakers, &link);
    QSignalSpy announced(&firmware, &KWDFirmware::checkCountChanged);
    firmware.setCheckCount(2);
    firmware.setCheckCount(-1);
    EXPECT_EQ(firmware.checkCount(), 2);
    // Must stop the test on failure, because the next line reads the second entry.
    ASSERT_EQ(announced.size(), 2);
    EXPECT_EQ(announced[1][0].toInt(), 2);
}

} // namespace
