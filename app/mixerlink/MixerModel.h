#pragma once

#include <QtCore/QAbstractListModel>
#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QUuid>

namespace Vorp {

class MixerChModel;

// The one root model of the mixer: its type, its strips and the display
// modes of the mixer screens. Declared early with the modes, the type and
// the connection state the application state and the locator follow; it
// holds no strips yet.
class MixerModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(WMModel wmModel READ wmModel NOTIFY wmModelChanged)
    Q_PROPERTY(QString wmModelString READ wmModelString WRITE setWmModelString NOTIFY wmModelStringChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(MasterModes mode READ mode WRITE setMode NOTIFY modeChanged)
    Q_PROPERTY(bool inMainLRMode READ inMainLRMode NOTIFY modeChanged)
    Q_PROPERTY(bool inAuxMode READ inAuxMode NOTIFY modeChanged)
    Q_PROPERTY(bool inAuxMasterMode READ inAuxMasterMode NOTIFY modeChanged)
    Q_PROPERTY(bool inGroupsMode READ inGroupsMode NOTIFY modeChanged)
    Q_PROPERTY(bool inGroupSetup READ inGroupSetup NOTIFY modeChanged)
    Q_PROPERTY(bool editMixer READ editMixer WRITE setEditMixer NOTIFY editMixerChanged)
    Q_PROPERTY(bool isDisconnected READ isDisconnected WRITE setIsDisconnected NOTIFY isDisconnectedChanged)

public:
    enum MasterModes
    {
        ModeMainLR = 0,
        ModeAux1 = 1,
        ModeAux2 = 2,
        ModeAux3 = 3,
        ModeAux4 = 4,
        ModeAuxes = 5,
        ModeGroups = 6,
        ModeGroupSetup = 7,
        ModeDevice = 8
    };
    Q_ENUM(MasterModes)

    enum WMModel
    {
        WMNone = 0,
        WM12 = 1,
        WM16 = 2,
        WM24 = 3
    };
    Q_ENUM(WMModel)

    explicit MixerModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // "wm12", "wm16" and "wm24" exactly; anything else is WMNone.
    static WMModel wmModelFromString(const QString& text);
    WMModel wmModel() const { return m_wmModel; }
    QString wmModelString() const;
    QByteArray wmModelKey() const;
    // The number of inputs of the mixer type.
    int count() const;

    MasterModes mode() const { return m_mode; }
    bool inMainLRMode() const { return m_mode == ModeMainLR; }
    bool inAuxMode() const { return m_mode >= ModeAux1 && m_mode <= ModeAux4; }
    bool inAuxMasterMode() const { return m_mode == ModeAuxes; }
    bool inGroupsMode() const { return m_mode == ModeGroups; }
    bool inGroupSetup() const { return m_mode == ModeGroupSetup; }
    bool editMixer() const { return m_editMixer; }
    bool isDisconnected() const { return m_isDisconnected; }

    // The strip with that key; null when none has it.
    MixerChModel* channelByKey(const QUuid& key) const;

public slots:
    void setWmModelString(const QString& text);
    void setIsDisconnected(bool isDisconnected);
    void setMode(Vorp::MixerModel::MasterModes mode);
    void setEditMixer(bool editMixer);
    void unSelectAllChannels();
    // Reports the instruments of the used inputs to usage analytics.
    void reportInstrumentAnalytics();

signals:
    void wmModelChanged(Vorp::MixerModel::WMModel wmModel);
    void wmModelStringChanged(const QString& wmStringFromModel);
    void countChanged();
    void modeChanged();
    void showPrePostChanged();
    void editMixerChanged();
    void isDisconnectedChanged(bool isDisconnected);
    void selectedChannelCountChanged(int selectedChannelCount);
    void selectedAuxIndexChanged(int selectedAuxIndex);

private:
    WMModel m_wmModel = WMNone;
    MasterModes m_mode = ModeMainLR;
    bool m_editMixer = true;
    bool m_isDisconnected = true;
};

} // namespace Vorp
