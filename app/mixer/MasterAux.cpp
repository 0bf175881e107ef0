/*
 * Feeds the aux strips from three directions: the mixer's lines and meters, the mixer model's mute
 * requests, and loudspeaker changes. Signals connected in the constructor bring each to a slot,
 * which finds its strip by position in m_auxChannels. The length of m_auxNameList sets both the
 * rows shown and the buses muted, and it stays zero until a known mixer type is reported. Reports
 * and meters can still reach strips beyond those rows.
 */
#include "MasterAux.h"

#include "AuxMasterModel.h"
#include "loudspeakers/SpeakersModeModel.h"
#include "mixer/MixerModel.h"
#include "mixerlink/MeterFrame.h"
#include "mixerlink/MixerConnect.h"

#include <QtCore/QMetaMethod>

namespace Vorp {

namespace {

// Bytes of one bus in the aux meter block (the meter frame's aux entries are
// seven bytes each), and the post-fader level's place.
constexpr int auxMeterGroup = 7;
// Counted from the start of a bus's group, so bus 2 has its level at byte 2 * 7 + 1 = 15.
constexpr int postFaderByte = 1;
// Mixer ports 0 and 1 are the main outputs.
constexpr int firstAuxPort = 2;

} // namespace

MasterAux::MasterAux(MixerModel* mixerModel, SpeakersModeModel* speakersModel, QObject* parent)
    : QAbstractListModel(parent)
    , m_mixerModel(mixerModel)
    , m_speakersModel(speakersModel)
{
    m_auxNameList.clear();
    if (mixerModel != nullptr) {
        if (MixerConnect* link = mixerModel->mixerLink()) {
            connect(link, &MixerConnect::mixerWMTypeChanged, this, &MasterAux::updateAuxes);
            connect(link, &MixerConnect::auxChannelCommands, this, &MasterAux::getAuxChannelCommands);
            connect(link, &MixerConnect::auxMeterCommands, this, &MasterAux::getAuxMeterVal);
        }
        connect(mixerModel, &MixerModel::saveStateAndMuteAllAux, this, &MasterAux::onSaveStateAndMuteAllAux);
        connect(mixerModel, &MixerModel::restoreMutesForAllAux, this, &MasterAux::onRestoreMutesForAllAux);
    }
    if (speakersModel != nullptr)
        connectSpeakerSignals(speakersModel);
    createAuxChannels();
}

void MasterAux::connectSpeakerSignals(QObject* speakersModel)
{
    // The signals are looked up by signature at run time, so one the model does not declare is
    // skipped instead of failing the build. The slot is found the same way: changing its name or
    // parameters means changing the string too, and the compiler will not notice a mismatch. Both
    // signals share the slot, where status and port decide between showing and clearing.
    const QMetaObject* meta = speakersModel->metaObject();
    const QMetaMethod slot
        = metaObject()->method(metaObject()->indexOfSlot("updateSpeakerInfoOnAuxes(QString,bool,int,QString,QString)"));
    for (const char* signal : { "removeDeviceFromDeviceView(QString,bool,int,QString,QString)",
             "lanbusSpeakerValueChanged(QString,bool,int,QString,QString)" }) {
        const int index = meta->indexOfSignal(signal);
        if (index >= 0)
            connect(speakersModel, meta->method(index), this, slot);
    }
}

int MasterAux::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_auxNameList.size();
}

QVariant MasterAux::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || role != auxChannelRole || index.row() >= m_auxChannels.size())
        return {};
    return QVariant::fromValue(static_cast<QObject*>(m_auxChannels.at(index.row())));
}

QHash<int, QByteArray> MasterAux::roleNames() const
{
    return { { auxChannelRole, "auxChannel" } };
}

AuxMasterModel* MasterAux::auxChannelAt(int index) const
{
    // An index outside the list, negative ones included, gives null; the slots below rely on that
    // in place of their own range checks.
    return m_auxChannels.value(index, nullptr);
}

void MasterAux::setAuxNameList(const QStringList& auxNameList)
{
    emit auxNameListChanged(auxNameList);
}

void MasterAux::updateAuxes(const QString& wmType)
{
    if (wmType == QLatin1String("wm12"))
        buildAuxNames(2);
    else if (wmType == QLatin1String("wm16"))
        buildAuxNames(4);
    else if (wmType == QLatin1String("wm24"))
        buildAuxNames(8);
}

// The count must not exceed stripCount: the mute slots walk rowCount() rows and index the strips
// with at(), which does no range handling of its own.
void MasterAux::buildAuxNames(int count)
{
    beginResetModel();
    m_auxNameList.clear();
    for (int n = 1; n <= count; ++n)
        m_auxNameList.append(QStringLiteral("A%1").arg(n));
    endResetModel();
    // Announced after the reset has ended, so a listener that asks for rowCount() already gets the
    // new number.
    setAuxNameList(m_auxNameList);
}

void MasterAux::createAuxChannels()
{
    // The reset encloses the deletion, so that views let go of the old strip pointers and fetch
    // the new ones.
    beginResetModel();
    qDeleteAll(m_auxChannels);
    m_auxChannels.clear();
    for (int k = 0; k < stripCount; ++k) {
        auto* strip = new AuxMasterModel(m_mixerModel);
        // The index equals the strip's place in the list; updateSpeakerInfoOnAuxes compares it
        // with a target that is also used as a list position.
        strip->setAuxIndex(k);
        m_auxChannels.append(strip);
    }
    endResetModel();
    if (m_mixerModel != nullptr)
        m_mixerModel->setAuxMasterModels(QList<MixerChModel*>(m_auxChannels.begin(), m_auxChannels.end()));
}

void MasterAux::getAuxChannelCommands(int channel, const QString& valType, const QString& args)
{
    AuxMasterModel* strip = auxChannelAt(channel);
    if (strip == nullptr)
        return;
    // The arguments true, false mark the value as a mixer report. Text that is no number converts
    // to 0, which means gain 0, or mute or solo off.
    if (valType == QLatin1String("mix"))
        strip->setGain(args.toDouble(), true, false);
    else if (valType == QLatin1String("mute"))
        strip->setMute(args.toInt() != 0, true, false);
    else if (valType == QLatin1String("solo"))
        strip->setSolo(args.toInt() != 0, true, false);
}

void MasterAux::getAuxMeterVal(int nAux, const QByteArray& auxMeters)
{
    // A group cut short before its post-fader byte is left alone.
    for (int j = 0; j < nAux && j < m_auxChannels.size(); ++j) {
        const int at = j * auxMeterGroup + postFaderByte;
        if (at >= auxMeters.size())
            return;
        // The cast keeps bytes above 127 positive where char is signed; 200 would otherwise arrive
        // as -56.
        m_auxChannels.at(j)->setVuPostFader(MeterFrame::level(static_cast<quint8>(auxMeters.at(at))));
    }
}

// Only the buses of the mixer type: the strips past them have no path on the
// mixer to send a mute to.
void MasterAux::onSaveStateAndMuteAllAux()
{
    m_savedMutes.clear();
    for (int k = 0; k < rowCount(); ++k) {
        AuxMasterModel* strip = m_auxChannels.at(k);
        // Read before the strip is muted, or every saved value would be true.
        m_savedMutes.append(strip->mute());
        strip->setMute(true, false, false);
    }
}

void MasterAux::onRestoreMutesForAllAux()
{
    // The mixer type may have changed since the save: with eight mutes saved and two rows now,
    // only the first two are put back.
    for (int k = 0; k < m_savedMutes.size() && k < rowCount(); ++k)
        m_auxChannels.at(k)->setMute(m_savedMutes.at(k), false, false);
}

void MasterAux::updateSpeakerInfoOnAuxes(
    const QString& speakerName, bool status, int auxPort, const QString& img, const QString& speakerUID)
{
    const auto clear = [](AuxMasterModel* strip) {
        strip->setSpeakerConnected(false);
        strip->setConnectedSpeakerName(QString());
        strip->setConnectedSpeakerImage(QString());
        strip->setConnectedSpeakerUID(QString());
    };
    // Port 5 gives strip 3, while the main outputs give -2 and -1, for which auxChannelAt returns
    // null.
    const int target = auxPort - firstAuxPort;
    // A loudspeaker that moved is first taken off its old strip: going from port 2 to port 4
    // clears strip 0 before strip 2 is filled. One moved to a main output is cleared here and then
    // shown on no strip. A strip that already matches the target is left as it is.
    for (AuxMasterModel* strip : qAsConst(m_auxChannels)) {
        if (strip->connectedSpeakerUID() != speakerUID)
            continue;
        if (auxPort < firstAuxPort || strip->auxIndex() != target) {
            clear(strip);
            break;
        }
    }
    AuxMasterModel* strip = auxChannelAt(target);
    if (strip == nullptr)
        return;
    strip->setSpeakerConnected(status);
    if (!status) {
        clear(strip);
        return;
    }
    strip->setConnectedSpeakerName(speakerName);
    strip->setConnectedSpeakerImage(img);
    strip->setConnectedSpeakerUID(speakerUID);
}

} // namespace Vorp
