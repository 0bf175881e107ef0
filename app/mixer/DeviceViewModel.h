#pragma once

#include <QtCore/QAbstractListModel>
#include <QtCore/QList>

namespace Vorp {

class MixerChModel;
class MixerModel;

// The device view's input sockets: the mixer's input channels in socket
// order, rebuilt whenever the mixer model makes its strips anew.
class DeviceViewModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Roles
    {
        MixerChannelRole = Qt::UserRole + 1
    };

    explicit DeviceViewModel(MixerModel* mixerModel, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

public slots:
    void refreshChannels();

private:
    MixerModel* m_mixerModel;
    QList<MixerChModel*> m_channels;
};

} // namespace Vorp
