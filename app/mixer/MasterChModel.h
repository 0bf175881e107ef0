#pragma once

#include "core/Serializable.h"

#include "mixerlink/MixerValueTable.h"
#include <QtCore/QObject>
#include <QtCore/QString>

namespace Vorp {

class CompressorModel;
class MixerModel;

// The main stereo master of the mixer: the fader ("m.mix"), the mute, which
// the mixer knows only as the mute-group mask, a small master preset name
// the user steps through, the master meters and the master strip's display
// flags. Its parent is the mixer model, through whose link it sends.
class MasterChModel : public QObject, public Serializable
{
    Q_OBJECT
    Q_PROPERTY(QString presetName READ presetName NOTIFY presetNameChanged)
    Q_PROPERTY(bool showPrePost READ showPrePost WRITE setShowPrePost NOTIFY showPrePostChanged)
    Q_PROPERTY(bool link READ link WRITE setLink NOTIFY linkChanged)
    Q_PROPERTY(bool showControls READ showControls WRITE setShowControls NOTIFY showControlsChanged)
    Q_PROPERTY(bool showMenu READ showMenu WRITE setShowMenu NOTIFY showMenuChanged)
    Q_PROPERTY(Vorp::CompressorModel* compModel READ compModel CONSTANT)
    Q_PROPERTY(double gain READ gain WRITE setGain NOTIFY gainChanged)
    Q_PROPERTY(double vuPostL READ vuPostL WRITE setVuPostL NOTIFY vuPostLChanged)
    Q_PROPERTY(double vuPostFaderL READ vuPostFaderL WRITE setVuPostFaderL NOTIFY vuPostFaderLChanged)
    Q_PROPERTY(double vuPostR READ vuPostR WRITE setVuPostR NOTIFY vuPostRChanged)
    Q_PROPERTY(double vuPostFaderR READ vuPostFaderR WRITE setVuPostFaderR NOTIFY vuPostFaderRChanged)
    Q_PROPERTY(bool mute READ mute WRITE setMute NOTIFY muteChanged)

public:
    // The mask bit that is the master mute, alone.
    static constexpr quint64 masterMuteMask = 8388608;

    // The parent is the mixer model; without one nothing is sent.
    explicit MasterChModel(QObject* parent = nullptr);

    QString presetName() const;
    bool showPrePost() const { return m_showPrePost; }
    bool link() const { return m_link; }
    bool showControls() const { return m_showControls; }
    bool showMenu() const { return m_showMenu; }
    quint64 muteGroupMask() const { return m_muteGroupMask; }
    CompressorModel* compModel() const { return m_compModel; }
    double vuPostL() const { return m_vuPostL; }
    double vuPostFaderL() const { return m_vuPostFaderL; }
    double vuPostR() const { return m_vuPostR; }
    double vuPostFaderR() const { return m_vuPostFaderR; }

    // The stored properties and "presetName".
    QVariant toVariant() const override;
    // A "presetName" that names no master preset leaves the current one.
    void fromVariant(const QVariant& variant) override;

public slots:
    double gain() const { return m_gain; }
    bool mute() const { return m_mute; }
    void setGain(double gain, bool fromDevice = false, bool fromCache = false);
    // The mixer reports the master mute only through the mask: a report here
    // changes nothing. A change sends the whole mask.
    void setMute(bool mute, bool fromDevice = false, bool fromCache = false);
    // Muted exactly when the mask is the master bit alone.
    void setMuteAll(quint64 mask, bool fromDevice = false);
    // Stepping sends nothing to the mixer.
    void setPrevPreset();
    void setNextPreset();
    // The display flags and the meters announce every call.
    void setShowPrePost(bool showPrePost);
    void setLink(bool link);
    void setShowControls(bool showControls);
    void setShowMenu(bool showMenu);
    void setVuPostL(double meter);
    void setVuPostFaderL(double meter);
    void setVuPostR(double meter);
    void setVuPostFaderR(double meter);

signals:
    void presetNameChanged();
    void showPrePostChanged();
    void linkChanged();
    void showControlsChanged();
    void showMenuChanged();
    void gainChanged(double gain);
    void vuPostLChanged();
    void vuPostFaderLChanged();
    void vuPostRChanged();
    void vuPostFaderRChanged();
    void muteChanged();

private:
    void send(const QByteArray& line) const;

    double m_gain = MixerValueTable::initial("gain");
    int m_presetKey = 0;
    bool m_mute = MixerValueTable::initiallyOn("mute");
    quint64 m_muteGroupMask = static_cast<quint64>(MixerValueTable::initial("muteGroupMask"));
    bool m_showPrePost = false;
    bool m_link = false;
    bool m_showControls = false;
    bool m_showMenu = false;
    CompressorModel* m_compModel;
    double m_vuPostL = 0;
    double m_vuPostFaderL = 0;
    double m_vuPostR = 0;
    double m_vuPostFaderR = 0;
};

} // namespace Vorp
