#pragma once

#include "mixerlink/MixerValueTable.h"
#include <QtCore/QAbstractListModel>
#include <QtCore/QJsonObject>
#include <QtCore/QList>
#include <QtCore/QMap>

namespace Vorp {

class MixerChModel;
class MixerModel;

// One mixer group (VCA), numbered 0 to 5: its member inputs in channel
// order, the group's mute and solo, and the group fader with each member's
// offset below it. The mixer only learns each member's group number and
// its own fader, mute and solo; the group fader lives here.
class ViewGroupModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int groupIndex READ groupIndex WRITE setGroupIndex NOTIFY groupIndexChanged)
    Q_PROPERTY(bool mute READ mute WRITE setMute NOTIFY muteChanged)
    Q_PROPERTY(bool solo READ solo WRITE setSolo NOTIFY soloChanged)
    Q_PROPERTY(double vuVCAmeter READ vuVCAmeter WRITE setVuVCAmeter NOTIFY vuVCAmeterChanged)
    Q_PROPERTY(double vcaFader READ vcaFader WRITE setVcaFader NOTIFY vcaFaderChanged)
    Q_PROPERTY(bool vcaPressed READ vcaPressed WRITE setVcaPressed NOTIFY vcaPressedChanged)

public:
    ViewGroupModel(MixerModel* mixerModel, QObject* parent);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    // Role 1 ("mixerChannel") gives the member's strip.
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int groupIndex() const { return m_groupIndex; }
    bool mute() const { return m_mute; }
    bool solo() const { return m_solo; }
    double vuVCAmeter() const { return m_vuVCAmeter; }
    double vcaFader() const { return m_vcaFader; }
    bool vcaPressed() const { return m_vcaPressed; }
    QList<int> channelIndexes() const { return m_channelIndexes; }
    QList<MixerChModel*> channels() const { return m_channels; }
    // Each member's offset below the group fader, by channel index.
    QMap<int, double> gainRatios() const { return m_gainRatios; }
    // Fewer than two members: the mixer model dissolves the group.
    bool isTooSmall() const { return m_channels.size() < 2; }

    // A member joins in channel order and tells the mixer its group unless
    // the assignment came from the mixer.
    void addChannel(MixerChModel* channel, bool fromDevice);
    void removeChannel(MixerChModel* channel);
    // Empties the group and hands back its former members.
    QList<MixerChModel*> clearGroup();

    // "mute", "solo", "indices" (ascending) and "vcaFader".
    QJsonObject toJsonObject() const;
    // Ticks the listed inputs and has the mixer model group them into the
    // group they are in (or the first free one), then restores mute and solo.
    static void fromJsonObject(MixerModel* mixer, const QJsonObject& json);

public slots:
    // Every member takes the number.
    void setGroupIndex(int groupIndex);
    void setMute(bool mute, bool fromDevice = false, bool fromCache = false);
    void setSolo(bool solo, bool fromDevice = false, bool fromCache = false);
    void setVuVCAmeter(double vuVCAmeter);
    // Moves every member by the same amount, each kept within 0..1 while
    // its offset stays, so a member pulled to 0 comes back to its place.
    void setVcaFader(double vcaFader);
    void setVcaPressed(bool vcaPressed);
    // The group fader stands at the loudest member; the offsets follow.
    void recalculateGRatio();
    // A member's own fader moved; ignored while the group fader moves them.
    void channelGainChanged(double val, bool fromDevice);

private:
    // Fader moves and member reports closer than this change nothing.
    static constexpr double sameGain = 0.001;

    // The group's own switches as saved, leaving the members' as they are.
    void restoreSwitches(bool mute, bool solo);
    // The group fader as saved, the offsets measured from it.
    void restoreFader(double vcaFader);
    // Each member's offset below the group fader where it stands now.
    void measureOffsets();
    void memberGainChanged(const MixerChModel* channel, double gain, bool fromDevice);

signals:
    void groupIndexChanged(int groupIndex);
    void muteChanged(bool mute);
    void soloChanged(bool solo);
    void vuVCAmeterChanged(double vuVCAmeter);
    void vcaFaderChanged(double vcaFader);
    void vcaPressedChanged(bool vcaPressed);

private:
    MixerModel* m_mixerModel = nullptr;
    QList<MixerChModel*> m_channels;
    QList<int> m_channelIndexes;
    QMap<int, double> m_channelGains;
    QMap<int, double> m_gainRatios;
    int m_groupIndex = -1;
    bool m_mute = MixerValueTable::initiallyOn("mute");
    bool m_solo = MixerValueTable::initiallyOn("solo");
    double m_vcaFader = MixerValueTable::initial("vcaFader");
    double m_vuVCAmeter = 0;
    bool m_vcaPressed = false;
    bool m_movingMembers = false;
};

} // namespace Vorp
