#pragma once

#include "mixerlink/MixerValueTable.h"
#include <QtCore/QAbstractListModel>
#include <QtCore/QJsonObject>
#include <QtCore/QList>

namespace Vorp {

class MixerChModel;
class MixerModel;

// A stereo pair of two neighbouring inputs: the first is the left leg, the
// second the right one. Pairing tells the mixer the legs and gives the right
// leg the left one's settings; from then on the pair's controls act on both
// legs. Restored from its file (fromCache) the pair takes its own values and
// leaves each leg the values of the leg's own file. Its two rows are the
// legs, for the pair's strip.
class PairModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(bool mute READ mute WRITE setMute NOTIFY muteChanged)
    Q_PROPERTY(bool solo READ solo WRITE setSolo NOTIFY soloChanged)
    Q_PROPERTY(bool phantom READ phantom WRITE setPhantom NOTIFY phantomChanged)
    Q_PROPERTY(double pan READ pan WRITE setPan NOTIFY panChanged)
    Q_PROPERTY(double gain READ gain WRITE setGain NOTIFY gainChanged)
    Q_PROPERTY(double inputGain READ inputGain WRITE setInputGain NOTIFY inputGainChanged)
    Q_PROPERTY(QString inputName READ inputName WRITE setInputName NOTIFY inputNameChanged)
    Q_PROPERTY(QString presetText READ presetText WRITE setPresetText NOTIFY presetTextChanged)
    Q_PROPERTY(QString inputGainInDB READ inputGainInDB WRITE setInputGainInDB NOTIFY inputGainInDBChanged)
    Q_PROPERTY(int pairId READ pairId WRITE setPairId NOTIFY pairIdChanged)

public:
    explicit PairModel(MixerModel* mixer = nullptr, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    // Role 1 ("mixerChannel") gives the leg's strip.
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    bool mute() const { return m_mute; }
    bool solo() const { return m_solo; }
    bool phantom() const { return m_phantom; }
    double pan() const { return m_pan; }
    double gain() const { return m_gain; }
    double inputGain() const { return m_inputGain; }
    QString inputName() const { return m_inputName; }
    QString presetText() const { return m_presetText; }
    QString inputGainInDB() const { return m_inputGainInDB; }
    int pairId() const { return m_pairId; }
    QList<int> channelIndexes() const { return m_channelIndexes; }
    QList<MixerChModel*> channels() const { return m_channels; }

    void pairChannels(MixerChModel* ch1, MixerChModel* ch2, bool fromCache = false);
    // The legs leave the pair (their stereo index and pair id become -1) and
    // are handed back.
    QList<MixerChModel*> unPairChannels(bool fromDevice = false, bool fromCache = false);

    // "mute", "solo", "phantom", "pan", "inputGain", "inputName",
    // "presetText", "inputGainInDB" and the sorted "indices".
    QJsonObject toJsonObject() const;
    // Has the mixer model pair the listed inputs, or find the pair of exactly
    // them already in place, and gives it the saved values.
    static void fromJsonObject(MixerModel* mixer, const QJsonObject& json);

public slots:
    // Both legs load the preset; nothing without two legs.
    void loadPreset(const QString& presetName, bool fromCache = false);
    void setMute(bool mute, bool fromDevice = false, bool fromCache = false);
    void setSolo(bool solo, bool fromDevice = false, bool fromCache = false);
    void setPairId(int pairId, bool fromDevice = false, bool fromCache = false);
    void setGain(double gain, bool fromDevice = false, bool fromCache = false);
    void setInputGain(double inputGain, bool fromDevice = false, bool fromCache = false);
    // Balance: from 0.5 up the left leg moves right, from 0.5 down the right
    // leg moves left; 0.5 spreads the legs fully.
    void setPan(double pan, bool fromDevice = false, bool fromCache = false);
    void setInputGainInDB(const QString& inputGainInDB, bool fromDevice = false, bool fromCache = false);
    void setInputName(const QString& inputName, bool fromDevice = false, bool fromCache = false);
    void setPhantom(bool phantom, bool fromDevice = false, bool fromCache = false);
    void setPresetText(const QString& presetText, bool fromDevice = false, bool fromCache = false);

signals:
    void muteChanged(bool mute);
    void soloChanged(bool solo);
    void phantomChanged(bool phantom);
    void panChanged(double pan);
    void gainChanged(double gain);
    void inputGainChanged(double inputGain);
    void inputNameChanged(const QString& inputName);
    void presetTextChanged(const QString& presetText);
    void inputGainInDBChanged(const QString& inputGainInDB);
    void pairIdChanged(int pairId);

private:
    static void giveTheRightLegTheLeftLegsSettings(MixerChModel* ch1, MixerChModel* ch2);

    MixerModel* m_mixer = nullptr;
    QList<MixerChModel*> m_channels;
    QList<int> m_channelIndexes;
    bool m_mute = MixerValueTable::initiallyOn("mute");
    bool m_solo = MixerValueTable::initiallyOn("solo");
    bool m_phantom = MixerValueTable::initiallyOn("phantom");
    int m_pairId = MixerValueTable::initialIndex("pairId");
    double m_gain = MixerValueTable::initial("gain");
    double m_inputGain = MixerValueTable::initial("inputGain");
    double m_pan = MixerValueTable::initial("pan");
    QString m_inputGainInDB;
    QString m_inputName;
    QString m_presetText;
};

} // namespace Vorp
