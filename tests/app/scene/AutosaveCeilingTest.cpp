// The last edits reach the disk also where the program does not quit: the
// real program is edited for longer than the autosave's ceiling with changes
// much closer than its delay and killed with SIGKILL; the next start shows
// what was written.
#include "NetworkSandbox.h"
#include "RunningProgram.h"

#include <QtCore/QDeadlineTimer>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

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
