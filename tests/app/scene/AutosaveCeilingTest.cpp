// The last edits reach the disk also where the program does not quit: the
// real program is edited for longer than the autosave's ceiling with changes
// much closer than its delay and killed with SIGKILL, or loses its X display;
// the next start shows what was written.
#include "ChildEnvironment.h"
#include "NetworkSandbox.h"
#include "RunningProgram.h"

#include <QtCore/QDeadlineTimer>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QStandardPaths>

#include <gtest/gtest.h>

#include <csignal>

namespace {

using QuillonAppTest::RunningProgram;

// The gain of the one loudspeaker of the system's "speakers.json"; null while
// there is none.
QJsonValue writtenLoudspeakerGain(const QString& folder)
{
    QFile file(folder + QStringLiteral("/speakers.json"));
    if (!file.open(QIODevice::ReadOnly))
        return QJsonValue();
    const QJsonArray speakers
        = QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("Speakers")).toArray();
    return speakers.size() == 1 ? speakers.at(0).toObject().value(QStringLiteral("gain")) : QJsonValue();
}

const QString shownLoudspeakerGain
    = QStringLiteral("mainsLeftGroupModel.count === 1 ? mainsLeftGroupModel.groupDeviceAt(0).gain : null");

// Makes the loudspeakers-only system "name" with one loudspeaker at that gain
// and returns the system's folder; empty after a failure.
QString makeSystemWithALoudspeaker(RunningProgram& program, const QString& name, double gain)
{
    program.eval(QStringLiteral("appSettings.showMixerOnBoarding = false; appSettings.showSpeakerOnBoarding = false;"
                                " appSettings.showSystemOnBoarding = false"));
    EXPECT_EQ(program.eval(QStringLiteral("lobbySystemListModel.createNewSystemAndSync('%1', '')").arg(name)),
        QJsonValue(true));
    if (!program.await(QStringLiteral("lobbySystemListModel.currentSystemName === '%1'").arg(name)))
        return QString();
    const QJsonValue placed = program.eval(
        QStringLiteral("(function() { for (var i = 0; i < speakerProducts.count; ++i) {"
                       "  var p = speakerProducts.deviceAt(i); if (p.modelName !== 'KWD312') continue;"
                       "  var s = speakersModel.newDesignModeSpeaker(p, mainsLeftGroupModel, -1); s.gain = %1;"
                       "  speakersModel.editSpeakers = false; return true } return false })()")
            .arg(gain));
    EXPECT_EQ(placed, QJsonValue(true));
    return placed == QJsonValue(true) ? program.eval(QStringLiteral("lobbySystemListModel.systemPath()")).toString()
                                      : QString();
}

// The next start shows the system with the loudspeaker's gain as written.
void expectReopenedWith(const QString& name, const QJsonValue& written)
{
    RunningProgram program(24 * 3600 * 1000);
    ASSERT_TRUE(program.ready());
    ASSERT_TRUE(program.await(QStringLiteral("lobbySystemListModel.currentSystemName === '%1'").arg(name)));
    ASSERT_TRUE(program.await(QStringLiteral("mainsLeftGroupModel.count === 1")));
    EXPECT_EQ(program.eval(shownLoudspeakerGain), written);
    program.closeWindow();
}

class AutosaveCeilingTest : public QuillonTest::NetworkTest
{
protected:
    // Edits never pause this long: only the ceiling can write them.
    static constexpr int delayMs = 24 * 3600 * 1000;
    static constexpr int ceilingMs = 1000;
};

// An X server of the test's own, on a display it chose itself.
class LostDisplayTest : public QuillonTest::NetworkTest
{
protected:
    void SetUp() override
    {
        QuillonTest::NetworkTest::SetUp();
        const QString server = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (server.isEmpty())
            GTEST_SKIP() << "Xvfb is not installed (scripts/setup-deps installs it)";
        m_server.start(server,
            { QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1280x800x24") });
        ASSERT_TRUE(m_server.waitForStarted());
        while (!m_server.canReadLine())
            ASSERT_TRUE(m_server.waitForReadyRead(60000)) << "Xvfb named no display";
        m_display = QLatin1Char(':') + QString::fromLatin1(m_server.readLine().trimmed());
    }

    void TearDown() override
    {
        if (m_server.state() != QProcess::NotRunning) {
            m_server.kill();
            m_server.waitForFinished();
        }
    }

    QProcess m_server;
    QString m_display;
};

} // namespace

TEST_F(AutosaveCeilingTest, SteadyEditingIsWrittenAtTheCeilingAndSurvivesAKill)
{
    QString folder;
    {
        RunningProgram program(delayMs, QString(), ceilingMs);
        ASSERT_TRUE(program.ready());
        folder = makeSystemWithALoudspeaker(program, QStringLiteral("Ceiling"), 0.8);
        ASSERT_FALSE(folder.isEmpty());
        // A fader moved on and on: each move a change, none a pause.
        int moves = 0;
        for (QDeadlineTimer patience(120000); writtenLoudspeakerGain(folder).isNull(); ++moves) {
            ASSERT_FALSE(patience.hasExpired()) << "steady editing was never written, after " << moves << " moves";
            program.eval(
                QStringLiteral("mainsLeftGroupModel.groupDeviceAt(0).gain = %1").arg(0.1 + (moves % 50) * 0.01));
        }
        program.eval(QStringLiteral("mainsLeftGroupModel.groupDeviceAt(0).gain = 0.05"));
        program.signal(SIGKILL);
    }
    const QJsonValue written = writtenLoudspeakerGain(folder);
    ASSERT_TRUE(written.isDouble());
    expectReopenedWith(QStringLiteral("Ceiling"), written);
}

// Qt ends the program with exit() when its X server goes away (a logout):
// no quit, no quit save. The exit saves the open system all the same.
TEST_F(LostDisplayTest, TheOpenSystemIsSavedWhenTheDisplayGoes)
{
    QString folder;
    QJsonValue shown;
    {
        QProcessEnvironment display;
        display.insert(QStringLiteral("DISPLAY"), m_display);
        display.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        // The keyboard library reads its X reply with a bounded strndup(),
        // which the strict string check takes for an overread.
        const QString asan = QuillonAppTest::childEnvironment().value(QStringLiteral("ASAN_OPTIONS"));
        if (!asan.isEmpty())
            display.insert(QStringLiteral("ASAN_OPTIONS"), asan + QStringLiteral(":strict_string_checks=0"));
        // No autosave: only the save on the way out can write the edit.
        RunningProgram program(24 * 3600 * 1000, QString(), 24 * 3600 * 1000, display);
        ASSERT_TRUE(program.ready());
        folder = makeSystemWithALoudspeaker(program, QStringLiteral("Lost"), 0.37);
        ASSERT_FALSE(folder.isEmpty());
        program.settle();
        shown = program.eval(shownLoudspeakerGain);
        ASSERT_TRUE(shown.isDouble());
        ASSERT_TRUE(writtenLoudspeakerGain(folder).isNull());
        m_server.terminate();
        program.awaitEnd();
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << program.log().toStdString();
    }
    EXPECT_EQ(writtenLoudspeakerGain(folder), shown);
    expectReopenedWith(QStringLiteral("Lost"), shown);
}
