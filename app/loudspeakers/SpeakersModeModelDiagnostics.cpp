// The loudspeaker system model's Wi-Fi diagnostics run.
#include "NetworkLatencyTester.h"
#include "SpeakersModeModel.h"
#include "core/NetworkingLink.h"
#include "loudspeakerlink/Vexlink3GuiApplication.h"
#include "shell/ServiceLocator.h"

#include <QtCore/QMutexLocker>

#include <algorithm>

namespace Vorp {

namespace {

// QML calls this and recordAt separately, and each call takes its own copy of the list, so the
// count returned here may be out of date when recordAt runs.
int recordCount(QQmlListProperty<SpeakerDiagnostics>* list)
{
    auto* model = static_cast<SpeakersModeModel*>(list->object);
    return model->diagnosticsRecords().size();
}

SpeakerDiagnostics* recordAt(QQmlListProperty<SpeakerDiagnostics>* list, int index)
{
    auto* model = static_cast<SpeakersModeModel*>(list->object);
    const QList<SpeakerDiagnostics*> records = model->diagnosticsRecords();
    // The bounds check and the read use the same copy, so a list cleared since the count was taken
    // gives null instead of an access past the end.
    return index >= 0 && index < records.size() ? records.at(index) : nullptr;
}

} // namespace

QQmlListProperty<SpeakerDiagnostics> SpeakersModeModel::diagMsgs()
{
    // Only count and read callbacks are passed, so QML can't append to the list or clear it. Both
    // callbacks cast the object given here back to the model, so it must be this.
    return QQmlListProperty<SpeakerDiagnostics>(this, nullptr, &recordCount, &recordAt);
}

QList<SpeakerDiagnostics*> SpeakersModeModel::diagnosticsRecords()
{
    // The return value is built before the lock is released. Only the pointers are copied; the
    // records are still the model's, and clearDiagMsgs may schedule them for deletion.
    QMutexLocker lock(&m_diagnosticsLock);
    return m_diagnostics;
}

void SpeakersModeModel::setDiagnosticsIntervals(int stepMsec, int updateMsec)
{
    m_diagnosticsTimer.setInterval(stepMsec);
    // A run in progress keeps its old update interval, because startLatencyTest hands this value
    // to the tester only when a run starts.
    m_latencyUpdateMs = updateMsec;
}

void SpeakersModeModel::runDiags()
{
    // A second start begins a fresh run instead of mixing two lists.
    if (m_latencyTester != nullptr)
        stopDiags();
    // Every step that needs a successor starts the timer again itself, so the final step leaves
    // nothing ticking.
    m_diagnosticsTimer.setSingleShot(true);
    // The run works on its own list, so loudspeakers found after this point are not measured until
    // the next run.
    m_testList.clear();
    for (SpeakerModel* speaker : m_foundSpeakers.deviceList())
        m_testList.append(speaker);
    m_testIndex = 0;
    startLatencyTest();
    emit inDiagChanged();
    // Nothing to measure, or nothing to measure with: the run is over at
    // once rather than "running" for good or grading nothing as good.
    if (m_latencyTester == nullptr)
        stopDiags();
}

void SpeakersModeModel::startLatencyTest()
{
    if (m_latencyTester != nullptr || m_testIndex < 0 || m_testIndex >= m_testList.size())
        return;
    if (!m_resultSink)
        m_resultSink = std::make_unique<NetworkLatencyResultSink>();
    clearDiagMsgs();
    // A set factory takes precedence over the real link. Either way the tester reports into the
    // sink made above, which is kept from run to run.
    m_latencyTester = m_testerFactory ? m_testerFactory(m_resultSink.get()) : makeLatencyTester();
    if (m_latencyTester == nullptr)
        return;
    m_latencyTester->setParent(this);
    m_latencyTester->setUpdateInterval(m_latencyUpdateMs);
    m_latencyTester->AddSpeaker(m_testList.at(m_testIndex));
    m_diagnosticsTimer.start();
}

NetworkLatencyTester* SpeakersModeModel::makeLatencyTester()
{
    const ServiceLocator* locator = ServiceLocator::instance();
    NetworkingLink* link = locator != nullptr ? locator->networkingLink() : nullptr;
    if (link == nullptr)
        return nullptr;
    Vexlink3::IVexlinkCommandResponse* commands = link->GetCommandResponse();
    Vexlink3::CVexlink3DLL* library = link->GetCVexlink3DLL();
    if (commands == nullptr || library == nullptr || library->GetClientRunner() == nullptr)
        return nullptr;
    auto* tester = new NetworkLatencyTester(commands, library,
        std::make_unique<ClientRunnerLatency>(*library->GetClientRunner()), m_resultSink.get(), this);
    // The locator needs no second null check, since the link came from it. With the tester as
    // receiver, the connection ends when the tester is destroyed.
    if (Vexlink3::Vexlink3GuiApplication* application = locator->guiApplication())
        connect(application, &Vexlink3::Vexlink3GuiApplication::closingNetworking, tester,
            &NetworkLatencyTester::StopReporting);
    return tester;
}

// Returns the list size when no living loudspeaker is left, which diagnosticsStep takes as the cue
// for the round with all of them. If entry 1 of three is gone, a call with 1 gives 2.
int SpeakersModeModel::nextTestIndex(int from) const
{
    while (from < m_testList.size() && m_testList.at(from).isNull())
        ++from;
    return from;
}

void SpeakersModeModel::appendDiagnostics(SpeakerModel* speaker)
{
    if (speaker == nullptr)
        return;
    {
        QMutexLocker lock(&m_diagnosticsLock);
        // Numbers start at 1 and have no gaps, because a loudspeaker that is gone returns above
        // without a record.
        m_diagnostics.append(new SpeakerDiagnostics(
            m_diagnostics.size() + 1, speaker->name(), speaker->medianLatencyMS(), speaker->maximumLatencyMS(), this));
    }
    // Emitted after the lock is released, since a handler that reads the records takes the same
    // lock.
    emit diagMsgsChanged();
}

// Closes one measurement and opens the next. With three loudspeakers that all stay, steps 1 to 3
// record one each, step 3 also adds all three together, and step 4 computes the system figures and
// ends the run.
void SpeakersModeModel::diagnosticsStep()
{
    if (m_latencyTester == nullptr || m_testIndex < 0)
        return;
    m_latencyTester->StopReporting();
    const int n = m_testList.size();
    if (m_testIndex < n) {
        appendDiagnostics(m_testList.at(m_testIndex));
        // A loudspeaker gone meanwhile is passed over, not waited for.
        m_testIndex = nextTestIndex(m_testIndex + 1);
        if (m_testIndex < n) {
            m_latencyTester->AddSpeaker(m_testList.at(m_testIndex));
        } else {
            for (SpeakerModel* speaker : qAsConst(m_testList))
                m_latencyTester->AddSpeaker(speaker);
        }
        m_diagnosticsTimer.start();
        return;
    }
    int maximum = 0;
    int medians = 0;
    int measured = 0;
    for (SpeakerModel* speaker : qAsConst(m_testList)) {
        if (speaker == nullptr)
            continue;
        maximum = std::max(maximum, speaker->maximumLatencyMS());
        medians += speaker->medianLatencyMS();
        ++measured;
    }
    // Only loudspeakers still present count, and with none the division is skipped and the summary
    // stays reset. Medians of 3, 4 and 4 give 11 / 3 = 3 in whole numbers, while the maximum is
    // the single worst value.
    if (measured > 0) {
        m_systemDiagnostics.setSystem(medians / measured, maximum);
        emit systemDiagnosticsChanged();
    }
    stopDiags();
}

void SpeakersModeModel::stopDiags()
{
    m_testList.clear();
    // With -1 here and no tester, a step that still arrives returns at once. The records stay
    // readable until the next run clears them.
    m_testIndex = -1;
    m_diagnosticsTimer.stop();
    if (m_latencyTester != nullptr) {
        m_latencyTester->StopReporting();
        m_latencyTester->deleteLater();
        // Cleared at once although deletion comes later, so runDiags can go on to create a new
        // tester straight after stopping the old one.
        m_latencyTester = nullptr;
    }
    emit inDiagChanged();
}

void SpeakersModeModel::clearDiagMsgs()
{
    {
        QMutexLocker lock(&m_diagnosticsLock);
        // Deletion is deferred because copies handed out by diagnosticsRecords may still hold
        // these pointers.
        for (SpeakerDiagnostics* record : qAsConst(m_diagnostics))
            record->deleteLater();
        m_diagnostics.clear();
    }
    emit diagMsgsChanged();
    m_systemDiagnostics.reset();
    // The summary row follows the reset, not only the next run.
    emit systemDiagnosticsChanged();
}

} // namespace Vorp
