// A loudspeaker firmware update as a user runs it on the demo LAN: the feed
// served on loopback, "Check Internet for Updates" stores its image, every
// loudspeaker found is ticked and UPDATE pressed, all by clicks on the
// screens. The simulated loudspeakers take no image, so every row must end
// with an outcome that says why, its tick gone, and the screen must be
// ready for the next update.
#include "NetworkSandbox.h"
#include "RunningProgram.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QFile>
#include <QtCore/QJsonValue>
#include <QtCore/QProcess>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtNetwork/QNetworkInterface>

#include <gtest/gtest.h>

namespace {

using QuillonAppTest::RunningProgram;

// The README's feed: version 1.0.2, its image and the image's checksum,
// served by the feed server on loopback in this namespace, as the
// application reaches it.
class FirmwareFeed
{
public:
    FirmwareFeed()
    {
        QByteArray image(65536, '\0');
        for (int i = 0; i < image.size(); ++i)
            image[i] = static_cast<char>((i * 131 + 7) % 251);
        const bool written = write(QStringLiteral("version"), "1.0.2\n")
            && write(QStringLiteral("SerialFlash.bin"), image)
            && write(QStringLiteral("md5"), QCryptographicHash::hash(image, QCryptographicHash::Md5).toHex() + '\n');
        EXPECT_TRUE(written) << "the feed's files";
        QStringList arguments { QStringLiteral("--port"), QStringLiteral("0") };
        for (const char* name : { "version", "md5", "SerialFlash.bin" })
            arguments
                << QStringLiteral("/kwd300/%1=%2").arg(QLatin1String(name), m_folder.filePath(QLatin1String(name)));
        m_server.start(QStringLiteral(QUILLON_HTTPSTUB), arguments);
        // It prints its address once it listens.
        if (m_server.waitForStarted() && m_server.waitForReadyRead(60000))
            m_base = QString::fromUtf8(m_server.readLine()).trimmed() + QStringLiteral("kwd300/");
        EXPECT_FALSE(m_base.isEmpty()) << "the feed server did not start: "
                                       << m_server.readAllStandardError().toStdString();
    }

    ~FirmwareFeed()
    {
        m_server.kill();
        m_server.waitForFinished();
    }

    // The firmware server's address, for the application's settings.
    QString base() const { return m_base; }

private:
    bool write(const QString& name, const QByteArray& bytes)
    {
        QFile file(m_folder.filePath(name));
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }

    QTemporaryDir m_folder;
    QProcess m_server;
    QString m_base;
};

// A script over the items of the firmware screen: `body` runs for each
// item (as `item`) and may count into `n` or push into `texts`; `result`
// is the script's value.
QString overFirmwareScreen(const char* body, const char* result)
{
    return QStringLiteral("(function() { var n = 0, texts = []; (function collect(item) { %1;"
                          " for (var i = 0; i < item.children.length; ++i) collect(item.children[i]) })"
                          "(firmwareDialog); return %2 })()")
        .arg(QLatin1String(body), QLatin1String(result));
}

// What each row shows where its outcome goes: its text, or "ticked".
const QString rowOutcomes
    = overFirmwareScreen("if (item.objectName === 'statusText' && item.visible) texts.push(item.text);"
                         " if (item.objectName === 'updateCheckBox' && item.visible)"
                         " texts.push(item.isChecked ? 'ticked' : 'unticked')",
        "JSON.stringify(texts)");

// Every one of the three rows says what became of its update, and none is
// ticked.
const QString everyRowEnded
    = overFirmwareScreen("if (item.objectName === 'statusText' && item.visible) texts.push(item.text);"
                         " if (item.objectName === 'updateCheckBox' && item.visible && item.isChecked) ++n",
        "n === 0 && texts.length === 3 && texts.every(function(t) {"
        " return t === 'up to date' || /^Update Failed: ./.test(t) })");

// How many unticked boxes the rows show.
const QString offeredBoxes
    = overFirmwareScreen("if (item.objectName === 'updateCheckBox' && item.visible && !item.isChecked) ++n", "n");

// Whether UPDATE can be pressed.
const QString updateEnabled
    = overFirmwareScreen("if (item.objectName === 'updateButton' && item.visible && item.enabled) ++n", "n === 1");

// The groups the loudspeakers found are placed in.
const QString placedGroups = QStringLiteral("[mainsLeftGroupModel, mainsRightGroupModel, subsLeftGroupModel]");

// Each loudspeaker found placed in a group of its own, as dragging it there
// does.
const QString placeFound = QStringLiteral("(function() { var found = {}; for (var i = 0; i < foundSpeakers.count; ++i)"
                                          " found[foundSpeakers.deviceAt(i).modelName] = foundSpeakers.deviceAt(i);"
                                          " speakersModel.dropFoundSpeaker(found['KWD312'], mainsLeftGroupModel, -1);"
                                          " speakersModel.dropFoundSpeaker(found['KWD315'], mainsRightGroupModel, -1);"
                                          " speakersModel.dropFoundSpeaker(found['KWD318SBW'], subsLeftGroupModel, -1);"
                                          " speakersModel.editSpeakers = false; return true })()");

// Runs inside scripts/demo-lan (the ctest entry
// app_FirmwareUpdateTest.OnTheDemoLan starts this program there), beside
// its three simulated loudspeakers.
class FirmwareUpdateLanTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!QNetworkInterface::interfaceFromName(QStringLiteral("qlan0")).isValid())
            GTEST_SKIP() << "runs on the demo LAN, in the entry app_FirmwareUpdateTest.OnTheDemoLan";
        ASSERT_TRUE(QuillonTest::insideNetworkSandbox());
    }

    // Longer than any run: nothing is saved on the way.
    static constexpr int noAutosave = 24 * 3600 * 1000;
};

} // namespace

// The loudspeakers found are placed, the system saved; at the next start
// they are found again and matched to their places, as the loudspeaker
// page's "Open Show" does: those are the loudspeakers updated.
TEST_F(FirmwareUpdateLanTest, EveryTickedLoudspeakerEndsWithAnOutcome)
{
    FirmwareFeed feed;
    ASSERT_FALSE(feed.base().isEmpty());
    {
        QSettings settings(QStringLiteral("Corvane"), QStringLiteral("Quillon"));
        settings.setValue(QStringLiteral("Endpoints/FirmwareBaseUrl"), feed.base());
    }
    {
        RunningProgram program(noAutosave, QStringLiteral("qlan0"));
        ASSERT_TRUE(program.ready());
        program.eval(
            QStringLiteral("appSettings.showMixerOnBoarding = false; appSettings.showSpeakerOnBoarding = false;"
                           " appSettings.showSystemOnBoarding = false"));
        // A first start: past the note on the loudspeakers' firmware, the
        // lobby makes a system of the loudspeakers alone.
        if (program.eval(QStringLiteral("kwd300FirmwareInstructionOverlay.visible")).toBool()) {
            ASSERT_TRUE(program.click(QStringLiteral("Continue")));
        }
        ASSERT_TRUE(program.click(QStringLiteral("VKT KWD300 SPEAKERS ONLY")));
        ASSERT_TRUE(program.click(QStringLiteral("Create System")));
        ASSERT_TRUE(program.await(QStringLiteral("!lobbyOverlay.visible && foundSpeakers.count === 3")));
        ASSERT_EQ(program.eval(placeFound), QJsonValue(true));
        ASSERT_TRUE(program.save());
        program.closeWindow();
    }
    RunningProgram program(noAutosave, QStringLiteral("qlan0"));
    ASSERT_TRUE(program.ready());
    ASSERT_TRUE(program.await(QStringLiteral("speakersModel.canAutomatch")));
    ASSERT_TRUE(program.click(QStringLiteral("YES, THE SPEAKERS ARE IN THE SAME LOCATIONS-- AUTOMATCH")));
    ASSERT_TRUE(program.click(QStringLiteral("OK")));
    ASSERT_TRUE(program.await(QStringLiteral("%1.every(function(g) { return g.count === 1"
                                             " && g.groupDeviceAt(0).isNodeOnline && g.groupDeviceAt(0).wasMatched })")
                                  .arg(placedGroups)));
    ASSERT_TRUE(program.await(QStringLiteral("!appState.inMixerMode")));

    ASSERT_TRUE(program.press(QStringLiteral("menuButton")));
    ASSERT_TRUE(program.click(QStringLiteral("Firmware Update")));
    ASSERT_TRUE(program.click(QStringLiteral("Check Internet for Updates")));
    // The image stored, each loudspeaker is offered version 1.0.2.
    ASSERT_TRUE(program.await(QStringLiteral("%1 === 3").arg(offeredBoxes)));
    for (int row = 0; row < 3; ++row)
        ASSERT_TRUE(program.press(QStringLiteral("updateCheckBox"), row));
    ASSERT_TRUE(program.press(QStringLiteral("updateButton")));
    EXPECT_TRUE(program.await(everyRowEnded)) << program.eval(rowOutcomes).toString().toStdString();

    // Ready for the next update: checked again, a tick enables UPDATE.
    ASSERT_TRUE(program.click(QStringLiteral("Check Internet for Updates")));
    ASSERT_TRUE(program.await(QStringLiteral("%1 === 3").arg(offeredBoxes)));
    ASSERT_TRUE(program.press(QStringLiteral("updateCheckBox"), 0));
    EXPECT_TRUE(program.await(updateEnabled));
    program.closeWindow();
}
