#pragma once

#include <QtCore/QJsonObject>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace Vorp {

class MixerConnect;
class MixerModel;

// The preset list and recall of one channel or effect and one preset type
// ("ch", "eqch", "dynch", "fxrev" …). It keeps the names of its type the
// mixer reported, narrowed for the channel's instrument type, asks the mixer
// for lists and recalls through the mixer link, and keeps the working JSON
// object of the preset last recalled. So far the lists, the indices and the
// list and recall lines; what recalled data do to a channel is the
// subclasses'.
class Preset : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QStringList presetNameList READ presetNameList WRITE setPresetNameList NOTIFY presetNameListChanged)
    Q_PROPERTY(QString presetName READ presetName NOTIFY presetNameChanged)
    Q_PROPERTY(int currentPresetIndex READ currentPresetIndex NOTIFY currentPresetIndexChanged)
    Q_PROPERTY(int selectedChannelIndex READ selectedChannelIndex WRITE setSelectedChannelIndex)
    Q_PROPERTY(
        QStringList factoryPresetList READ factoryPresetList WRITE setFactoryPresetList NOTIFY factoryPresetListChanged)
    Q_PROPERTY(QStringList userPresetList READ userPresetList WRITE setUserPresetList NOTIFY userPresetListChanged)
    Q_PROPERTY(QStringList filteredFactoryPresetList READ filteredFactoryPresetList WRITE setFilteredFactoryPresetList
            NOTIFY filteredFactoryPresetListChanged)

public:
    Preset(MixerModel* mixerModel, const QString& type, QObject* parent = nullptr);

    MixerModel* mixerModel() const { return m_mixerModel; }
    QString type() const { return m_type; }
    // Replaces the type tag only.
    void setPresetType(const QString& type) { m_type = type; }
    QStringList presetNameList() const { return m_presetNameList; }
    QString presetName() const { return m_presetName; }
    int currentPresetIndex() const { return m_currentPresetIndex; }
    QStringList factoryPresetList() const { return m_factoryPresetList; }
    QStringList userPresetList() const { return m_userPresetList; }
    QStringList filteredFactoryPresetList() const { return m_filteredFactoryPresetList; }
    int instrumentType() const { return m_instrumentType; }
    // Narrows the offered factory names to the instrument type's and
    // refreshes the lists.
    void setInstrumentType(int instrumentType);
    // A copy of the working object.
    QJsonObject presetJson() const { return m_presetJson; }
    // A recall was asked for and its data are awaited.
    bool loadPending() const { return m_loadPending; }

    Q_INVOKABLE bool isFactoryPreset(const QString& presetName) const;
    // Asks the mixer for the names of the type.
    Q_INVOKABLE virtual void presetList();
    // Makes the name current and asks the mixer for its data.
    Q_INVOKABLE virtual void loadPreset(const QString& presetName, bool fromCache = false);
    // Makes the name current and applies the given data at once, as a
    // recall's answer (a saved system's copy).
    virtual void loadPresetFromJsonData(const QString& presetName, const QString& presetJsonData, bool factory);

    virtual int selectedChannelIndex() const { return m_selectedChannelIndex; }
    virtual int selectedLineIn() const { return m_selectedLineIn; }
    virtual int fxChannelIndex() const { return m_fxChannelIndex; }
    // The position of the name in presetNameList; -1 when absent.
    virtual int userPresetIndex(const QString& presetName) const;

public slots:
    void setPresetNameList(const QStringList& presetNameList);
    void setFactoryPresetList(const QStringList& list);
    void setUserPresetList(const QStringList& list);
    void setFilteredFactoryPresetList(const QStringList& list);
    void setSelectedChannelIndex(int index) { m_selectedChannelIndex = index; }
    // 1 or more marks the line input's channel preset.
    virtual void setSelectedLineIn(int selectedLineIn) { m_selectedLineIn = selectedLineIn; }
    virtual void setFxChannelIndex(int index) { m_fxChannelIndex = index; }
    void onFactoryPresetNameList(const QString& dir, const QStringList& presetNameList);
    void onUserPresetNameList(const QString& dir, const QStringList& presetNameList);
    // A live parameter change of the preset's channel: the working object
    // follows it when it holds the key.
    void onParamChanged(int chIndex, const QString& param, const QString& val);
    // Takes the recalled object's values into the working object.
    virtual void onPresetData(const QString& presetName, const QString& presetJsonData, bool factory);

signals:
    void presetNameListChanged(const QStringList& presetNameList);
    void factoryPresetListChanged(const QStringList& factoryPresetList);
    void userPresetListChanged(const QStringList& userPresetList);
    void filteredFactoryPresetListChanged(const QStringList& filteredFactoryPresetList);
    void presetNameChanged(const QString& presetName);
    void currentPresetIndexChanged(int currentPresetIndex);

protected:
    // The mixer model's link; null without model.
    MixerConnect* link() const;
    void send(const QByteArray& word, const QStringList& fields) const;
    // Steps shared by every recall: the name, its list index, the wait.
    void takeName(const QString& presetName);
    void markDone() { m_loadPending = false; }
    // Sends the working object, key by key in order, as "SETD^" prefix key
    // "^" value; null values are skipped, an array or object ends the walk.
    void sendWorkingObject(const QByteArray& pathPrefix) const;

    QJsonObject m_presetJson;

private slots:
    void refreshPresetLists();

private:
    QStringList offeredFactoryNames() const;

    MixerModel* const m_mixerModel;
    QString m_type;
    QString m_presetName;
    int m_currentPresetIndex = -1;
    int m_selectedChannelIndex = -1;
    int m_selectedLineIn = -1;
    int m_fxChannelIndex = -1;
    bool m_loadPending = false;
    QStringList m_presetNameList;
    QStringList m_factoryPresetList;
    QStringList m_userPresetList;
    QStringList m_filteredFactoryPresetList;
    int m_instrumentType = 0;
};

} // namespace Vorp
