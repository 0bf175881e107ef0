#pragma once

#include "core/Serializable.h"

#include <QtCore/QObject>

namespace Vorp {

class CompressorModel;
class MixerModel;

// The main stereo master of the mixer. So far what the root model and the
// line dispatcher call: the fader ("m.mix"), the mute and the mute-group mask
// through which the mixer mutes the master, its meters and the pre/post
// display flag.
class MasterChModel : public QObject, public Serializable
{
    Q_OBJECT
    Q_PROPERTY(double gain READ gain WRITE setGain NOTIFY gainChanged)
    Q_PROPERTY(bool mute READ mute WRITE setMute NOTIFY muteChanged)
    Q_PROPERTY(bool showPrePost READ showPrePost WRITE setShowPrePost NOTIFY showPrePostChanged)
    Q_PROPERTY(Vorp::CompressorModel* compModel READ compModel CONSTANT)
    Q_PROPERTY(double vuPostL READ vuPostL WRITE setVuPostL NOTIFY vuPostLChanged)
    Q_PROPERTY(double vuPostFaderL READ vuPostFaderL WRITE setVuPostFaderL NOTIFY vuPostFaderLChanged)
    Q_PROPERTY(double vuPostR READ vuPostR WRITE setVuPostR NOTIFY vuPostRChanged)
    Q_PROPERTY(double vuPostFaderR READ vuPostFaderR WRITE setVuPostFaderR NOTIFY vuPostFaderRChanged)

public:
    // The mask bit that is the master mute, alone.
    static constexpr quint64 masterMuteMask = 8388608;

    explicit MasterChModel(MixerModel* parent);

    bool showPrePost() const { return m_showPrePost; }
    quint64 muteGroupMask() const { return m_muteGroupMask; }
    CompressorModel* compModel() const { return m_compModel; }
    double vuPostL() const { return m_vuPostL; }
    double vuPostFaderL() const { return m_vuPostFaderL; }
    double vuPostR() const { return m_vuPostR; }
    double vuPostFaderR() const { return m_vuPostFaderR; }

    QVariant toVariant() const override;
    void fromVariant(const QVariant& variant) override;

public slots:
    double gain() const { return m_gain; }
    bool mute() const { return m_mute; }
    void setGain(double gain, bool fromDevice = false, bool fromCache = false);
    // The mixer reports the master mute only through the mask: a report here
    // changes nothing. A change sends the whole mask.
    void setMute(bool mute, bool fromDevice = false, bool fromCache = false);
    void setMuteAll(quint64 mask, bool fromDevice = false);
    void setShowPrePost(bool showPrePost);
    void setVuPostL(double meter);
    void setVuPostFaderL(double meter);
    void setVuPostR(double meter);
    void setVuPostFaderR(double meter);

signals:
    void gainChanged(double gain);
    void muteChanged();
    void showPrePostChanged();
    void vuPostLChanged();
    void vuPostFaderLChanged();
    void vuPostRChanged();
    void vuPostFaderRChanged();

private:
    void send(const QByteArray& line) const;

    double m_gain = 0;
    bool m_mute = false;
    quint64 m_muteGroupMask = 0;
    bool m_showPrePost = false;
    CompressorModel* m_compModel;
    double m_vuPostL = 0;
    double m_vuPostFaderL = 0;
    double m_vuPostR = 0;
    double m_vuPostFaderR = 0;
};

} // namespace Vorp
