/*
 * Offers two fixed rows, one MixOutChannel per port, whose objects the view gets through the
 * single role. A loudspeaker change therefore edits the row's object and leaves the rows
 * themselves as they are.
 */
#include "MixOutsModel.h"

#include "MixOutChannel.h"
#include "loudspeakers/SpeakersModeModel.h"

namespace Vorp {

MixOutsModel::MixOutsModel(MixerModel* mixerModel, SpeakersModeModel* speakersModel, QObject* parent)
    : QAbstractListModel(parent)
    , m_mixerModel(mixerModel)
    , m_speakersModel(speakersModel)
{
    for (int port = 0; port < 2; ++port)
        m_outputs.append(new MixOutChannel(port, this));
    if (m_speakersModel != nullptr)
        connect(
            m_speakersModel, &SpeakersModeModel::lanbusSpeakerValueChanged, this, &MixOutsModel::updateMixOutChannels);
}

int MixOutsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_outputs.size();
}

QVariant MixOutsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_outputs.size() || role != MixOutChannelRole)
        return {};
    return QVariant::fromValue(static_cast<QObject*>(m_outputs.at(index.row())));
}

QHash<int, QByteArray> MixOutsModel::roleNames() const
{
    return { { MixOutChannelRole, "mixOutChannel" } };
}

void MixOutsModel::updateMixOutChannels(
    const QString& speakerName, bool status, int auxPort, const QString& img, const QString& speakerUID)
{
    // The old place is cleared before the new one is filled: a loudspeaker moving from port 0 to 1
    // would otherwise show on both.
    for (MixOutChannel* output : qAsConst(m_outputs))
        if (output->connectedSpeakerUID() == speakerUID) {
            output->clearSpeaker();
            break;
        }
    // Any port but 0 and 1 gives null here, so a loudspeaker moved to port 2 has left its main
    // output and takes no other.
    MixOutChannel* output = mixOutChannelAt(auxPort);
    if (output == nullptr)
        return;
    if (!status) {
        output->clearSpeaker();
        return;
    }
    output->setSpeakerConnected(true);
    output->setConnectedSpeakerName(speakerName);
    output->setConnectedSpeakerImage(img);
    output->setConnectedSpeakerUID(speakerUID);
}

} // namespace Vorp
