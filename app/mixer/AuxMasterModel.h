#pragma once

#include "MixerChModel.h"

#include <QtCore/QStringList>

namespace Vorp {

// The master strip of one aux bus: its output level, mute and solo on the
// paths below "a." and its bus number, and the loudspeaker connected to that
// output. A fader move only sends: the level is stored when the mixer (or
// the link's echo) reports it. Nothing here writes a channel file.
class AuxMasterModel : public MixerChModel
{
    Q_OBJECT
    Q_PROPERTY(int auxIndex READ auxIndex WRITE setAuxIndex NOTIFY auxIndexChanged)
    Q_PROPERTY(bool mute READ mute WRITE setMute NOTIFY muteChanged)
    Q_PROPERTY(bool solo READ solo WRITE setSolo NOTIFY soloChanged)
    Q_PROPERTY(bool speakerConnected READ speakerConnected WRITE setSpeakerConnected NOTIFY speakerConnectedChanged)
    Q_PROPERTY(QString connectedSpeakerName READ connectedSpeakerName WRITE setConnectedSpeakerName NOTIFY
            connectedSpeakerNameChanged)
    Q_PROPERTY(QString connectedSpeakerImage READ connectedSpeakerImage WRITE setConnectedSpeakerImage NOTIFY
            connectedSpeakerImageChanged)
    Q_PROPERTY(QString connectedSpeakerUID READ connectedSpeakerUID WRITE setConnectedSpeakerUID NOTIFY
            connectedSpeakerUIDChanged)
    Q_PROPERTY(QStringList userNames READ userNames NOTIFY userNamesChanged)

public:
    // The parent is the mixer model, through whose link the strip sends.
    explicit AuxMasterModel(MixerModel* parent);

    int auxIndex() const { return m_auxIndex; }
    bool speakerConnected() const { return m_speakerConnected; }
    QString connectedSpeakerName() const { return m_connectedSpeakerName; }
    QString connectedSpeakerImage() const { return m_connectedSpeakerImage; }
    QString connectedSpeakerUID() const { return m_connectedSpeakerUID; }
    QStringList userNames() const { return {}; }

    bool mute() const override { return m_mute; }
    bool solo() const override { return m_solo; }

    // Every stored property, without the strip key of an input.
    QVariant toVariant() const override;

public slots:
    void setAuxIndex(int auxIndex);
    void setMute(bool mute, bool fromDevice = false, bool fromCache = false) override;
    void setSolo(bool solo, bool fromDevice = false, bool fromCache = false) override;
    void setGain(double gain, bool fromDevice = false, bool fromCache = false) override;
    void setSpeakerConnected(bool speakerConnected);
    void setConnectedSpeakerName(const QString& connectedSpeakerName);
    void setConnectedSpeakerImage(const QString& connectedSpeakerImage);
    void setConnectedSpeakerUID(const QString& connectedSpeakerUID);

signals:
    void auxIndexChanged(int auxIndex);
    // Without argument, for the aux master screens' bindings.
    void muteChanged();
    void soloChanged();
    void speakerConnectedChanged(bool speakerConnected);
    void connectedSpeakerNameChanged(const QString& connectedSpeakerName);
    void connectedSpeakerImageChanged(const QString& connectedSpeakerImage);
    void connectedSpeakerUIDChanged(const QString& connectedSpeakerUID);
    // Never emitted: the list is always empty.
    void userNamesChanged();

protected:
    void sendLine(const QByteArray& line) const override;

private:
    QByteArray auxPath(const char* name) const;

    int m_auxIndex = -1;
    bool m_speakerConnected = false;
    QString m_connectedSpeakerName;
    QString m_connectedSpeakerImage;
    QString m_connectedSpeakerUID;
};

} // namespace Vorp
