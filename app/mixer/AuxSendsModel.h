#pragma once

#include <QtCore/QAbstractListModel>
#include <QtCore/QList>

namespace Vorp {

class MixerChModel;
class MixerModel;

// The channels that feed the aux buses, in strip order: the inputs of the
// mixer type, the line input, the media player and the effect returns. The
// strip area and the compact view show it in aux-send mode.
class AuxSendsModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Roles
    {
        MixerChannelRole = Qt::UserRole + 1,
    };

    explicit AuxSendsModel(MixerModel* mixerModel, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

public slots:
    // Follows a new mixer type in place, so the views keep the delegates of
    // the rows that stay.
    void refreshChannels();

private:
    MixerModel* m_mixerModel;
    QList<MixerChModel*> m_channels;
};

} // namespace Vorp
