#pragma once

#include <QtCore/QAbstractListModel>
#include <QtCore/QList>

namespace Vorp {

class MixOutChannel;
class MixerModel;
class SpeakersModeModel;

// The device view's two main mix outputs, left and right, with the LanBus
// loudspeaker the system model finds on each. The aux outputs are the aux
// master strips' (MasterAux).
class MixOutsModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Roles
    {
        MixOutChannelRole = Qt::UserRole + 1
    };

    MixOutsModel(MixerModel* mixerModel, SpeakersModeModel* speakersModel, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    MixOutChannel* mixOutChannelAt(int port) const { return m_outputs.value(port, nullptr); }

public slots:
    // A loudspeaker is shown on at most one main output: it leaves the one it
    // was on, and takes port 0 or 1 while status is true.
    void updateMixOutChannels(
        const QString& speakerName, bool status, int auxPort, const QString& img, const QString& speakerUID);

private:
    MixerModel* m_mixerModel;
    SpeakersModeModel* m_speakersModel;
    QList<MixOutChannel*> m_outputs;
};

} // namespace Vorp
