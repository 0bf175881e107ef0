#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QJsonObject>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace Vorp {

class MixerConnect;
class MixerModel;
class SystemFileWriter;

// The presets of one channel (or effect) and one preset type ("ch", "eqch",
// "dynch", "fxrev" …); the type is also the mixer's preset folder word. It
// keeps the names of its type (the mixer's factory names narrowed for the
// channel's instrument type, then the user names of the mixer and of the local
// folder), a working object of the template's keys that follows the channel's
// live parameters, and issues the mixer's preset lines through the mixer link.
// Its local files are written through the owner of the user's files, which it
// is handed; the mixer model, which may be absent, gives it the link and the
// model's folder. What recalled data do to the mixer is the subclasses' choice.
class Preset : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QStringList presetNameList READ presetNameList WRITE setPresetNameList NOTIFY presetNameListChanged)
    Q_PROPERTY(QString presetName READ presetName NOTIFY presetNameChanged)
    Q_PROPERTY(int currentPresetIndex READ currentPresetIndex NOTIFY currentPresetIndexChanged)
    Q_PROPERTY(int selectedChannelIndex READ selectedChannelIndex WRITE setSelectedChannelIndex)
    Q_PROPERTY(QStringList localPresetList READ localPresetList WRITE setLocalPresetList NOTIFY localPresetListChanged)
    Q_PROPERTY(
        QStringList factoryPresetList READ factoryPresetList WRITE setFactoryPresetList NOTIFY factoryPresetListChanged)
    Q_PROPERTY(QStringList userPresetList READ userPresetList WRITE setUserPresetList NOTIFY userPresetListChanged)
    Q_PROPERTY(QStringList filteredFactoryPresetList READ filteredFactoryPresetList WRITE setFilteredFactoryPresetList
            NOTIFY filteredFactoryPresetListChanged)

public:
    Preset(SystemFileWriter& files, MixerModel* mixerModel, const QString& type, QObject* parent = nullptr);

    MixerModel* mixerModel() const { return m_mixerModel; }
    QString type() const { return m_type; }
    // Replaces the type tag and offers that type's names; the template
    // stays (every type that switches shares one).
    void setPresetType(const QString& type);
    QStringList presetNameList() const { return m_presetNameList; }
    QString presetName() const { return m_presetName; }
    int currentPresetIndex() const { return m_currentPresetIndex; }
    QStringList localPresetList() const { return m_localPresetList; }
    QStringList factoryPresetList() const { return m_factoryPresetList; }
    QStringList userPresetList() const { return m_userPresetList; }
    QStringList filteredFactoryPresetList() const { return m_filteredFactoryPresetList; }
    int instrumentType() const { return m_instrumentType; }
    // Narrows the offered factory names to the instrument type's and
    // refreshes the lists.
    void setInstrumentType(int instrumentType);
    // A copy of the working object.
    QJsonObject presetJson() const { return m_presetJson; }
    // The keys a preset of this type accepts; empty when the template did not parse.
    QJsonObject templateJson() const { return m_templateJson; }
    // A recall was asked for and its data are awaited.
    bool loadPending() const { return m_loadPending; }
    // A recall was asked for whose data have not come yet: awaited, or
    // waiting for the mixer's lists before it goes.
    bool recallUnderway() const { return m_loadPending || m_recallAwaitsLists; }
    // The local folder of the type; empty without a documents folder.
    QString localFolder() const;

    Q_INVOKABLE bool isFactoryPreset(const QString& presetName) const;
    // Whether the mixer holds the name as a factory (true) or a user preset;
    // nothing while its lists have not come and the name is no factory name
    // the application knows as well.
    std::optional<bool> heldAsFactory(const QString& presetName) const;
    // The names every preset took from the mixer's lists, forgotten, as before
    // a first connection.
    static void forgetReportedLists();
    // Lists the local folder's presets as user presets of the type.
    Q_INVOKABLE void loadLocalPresetNames();

public slots:
    // Asks the mixer for the names of the type.
    virtual void presetList();
    // Makes the name current without asking for its data: the working object
    // keeps the values it follows. No recall of the preset is awaited any more.
    void selectName(const QString& presetName);
    // Makes the name current and asks the mixer for its data; offline, a
    // user preset is read from its local file at once.
    virtual void loadPreset(const QString& presetName, bool fromCache = false);
    virtual void loadPresetFromFile(const QString& presetName);
    virtual void loadPresetFromFileLocation(
        const QString& fileDirectory, const QString& fileName, const QString& presetName);
    // Makes the name current and takes the given data as the recall's answer.
    virtual void loadPresetFromJsonData(const QString& presetName, const QString& presetJsonData, bool factory);
    // Puts back what a system's file held, already parsed: a restore, which
    // subclasses may treat otherwise than a recall.
    void loadPresetFromJsonObject(const QString& presetName, const QJsonObject& presetJson, bool factory);
    // Writes the working object to the local file of the name and then to
    // the mixer. Empty when saved; else the message for the save window, and
    // nothing is sent.
    virtual QString savePreset(const QString& presetName);
    virtual void renamePreset(const QString& presetName, const QString& newPresetName);
    virtual void deletePreset(const QString& presetName);
    virtual int selectedChannelIndex() const { return m_selectedChannelIndex; }
    virtual int selectedLineIn() const { return m_selectedLineIn; }
    // 1 or more marks the line input's channel preset.
    virtual void setSelectedLineIn(int selectedLineIn) { m_selectedLineIn = selectedLineIn; }
    // The position of the name in presetNameList; -1 when absent.
    virtual int userPresetIndex(const QString& presetName) const;
    virtual int fxChannelIndex() const { return m_fxChannelIndex; }
    virtual void setFxChannelIndex(int index) { m_fxChannelIndex = index; }
    // The list is always the offered factory names and the user names: an
    // assignment of another list rebuilds it.
    virtual void setPresetNameList(const QStringList& presetNameList);
    // A live parameter change of the channel numbered chIndex: the working
    // object follows it when that is the preset's channel.
    virtual void onParamChanged(int chIndex, const QString& param, const QString& val);
    // A live parameter change of the preset's own channel: the working
    // object follows it when the template holds the key.
    void follow(const QString& param, const QString& val);
    // A recall's answer as the mixer or a file gives it.
    void onPresetData(const QString& presetName, const QString& presetJsonData, bool factory);

    void setSelectedChannelIndex(int index) { m_selectedChannelIndex = index; }
    void setLocalPresetList(const QStringList& list);
    void setFactoryPresetList(const QStringList& list);
    void setUserPresetList(const QStringList& list);
    void setFilteredFactoryPresetList(const QStringList& list);
    // Every preset takes the lists of every type.
    void onFactoryPresetNameList(const QString& dir, const QStringList& presetNameList);
    void onUserPresetNameList(const QString& dir, const QStringList& presetNameList);

signals:
    void presetNameListChanged(const QStringList& presetNameList);
    void localPresetListChanged(const QStringList& localPresetList);
    void factoryPresetListChanged(const QStringList& factoryPresetList);
    void userPresetListChanged(const QStringList& userPresetList);
    void filteredFactoryPresetListChanged(const QStringList& filteredFactoryPresetList);
    void presetNameChanged(const QString& presetName);
    void currentPresetIndexChanged(int currentPresetIndex);
    // A recall's data were no preset (a damaged file or answer): nothing was
    // sent. The mixer model passes it on to the scene.
    void presetRefused(const QString& message);

protected:
    // A recall's data: text from the mixer or a file, parsed only when a
    // preset takes them, or an object a system file held. It refers to what
    // it is given, so it lives only for the call it is made for.
    class Data
    {
    public:
        explicit Data(const QString& text)
            : m_text(&text)
        { }
        // Values a system's file kept, put back as the system opens.
        explicit Data(const QJsonObject& object)
            : m_object(&object)
        { }
        // Whether the data put back a system's values rather than answer a recall.
        bool restores() const { return m_object != nullptr; }
        // Whether the data are a preset: one flat JSON object whose values
        // are null, switches, texts where a key names one, or numbers that
        // MixerValueCheck takes as they are. Text is parsed once, when first asked.
        bool isPreset() const;
        // Data that are no preset give an empty object.
        QJsonObject object() const;

    private:
        const QJsonObject& parsed() const;

        const QString* m_text = nullptr;
        const QJsonObject* m_object = nullptr;
        mutable std::optional<QJsonObject> m_parsed;
        mutable std::optional<bool> m_isPreset;
    };

    // Merges the recalled object's template keys into the working object.
    virtual void takePresetData(const QString& presetName, const Data& data, bool factory);

    // For a type whose keys are another type's template.
    Preset(SystemFileWriter& files, MixerModel* mixerModel, const QString& type, const QString& templateType,
        QObject* parent);

    // The mixer model's link; null without model.
    MixerConnect* link() const;
    // word "^" fields…, when there is a link and no field would split the line.
    void send(const QByteArray& word, const QStringList& fields) const;
    // Steps shared by every recall: the wait, the name and its list index.
    void takeName(const QString& presetName);
    // "READPRESET^" type "^f:" or "^u:" name.
    void sendRecall(const QString& presetName, bool factory);
    void markDone() { m_loadPending = false; }
    // Whether a recall sent now reaches a mixer or its simulation.
    bool mixerAnswers() const;
    // Sends the working object key by key in ascending order, one
    // "SETD^" target key "^" value line per target ("i.3", "l.0", "f.1", "m"):
    // nulls are skipped, a text that would split the line is skipped with a
    // warning, an array or object ends the walk.
    void applyWorkingObject(const QList<QByteArray>& targets) const;
    // Whether a recall's answer is the one awaited; clears the wait when it is.
    bool takeAwaitedData(const QString& presetName);
    // Ends the awaited recall of data that are no preset, telling the user.
    void refuseData(const QString& presetName);
    // The awaited recall of that name was refused.
    virtual void awaitedDataRefused(const QString&) { }

    // The working object: exactly the template's keys, whatever is stored.
    QJsonObject m_presetJson;

private slots:
    void refreshPresetLists();

private:
    QStringList offeredFactoryNames() const;

    SystemFileWriter& m_files;
    MixerModel* const m_mixerModel;
    QJsonObject m_templateJson;
    // The template's keys as line text, in the objects' order.
    QList<QByteArray> m_keyBytes;
    QString m_type;
    QString m_presetName;
    int m_currentPresetIndex = -1;
    int m_selectedChannelIndex = -1;
    int m_selectedLineIn = -1;
    int m_fxChannelIndex = -1;
    bool m_loadPending = false;
    // The recall of the current name waits for the mixer's lists of the type.
    bool m_recallAwaitsLists = false;
    QStringList m_presetNameList;
    QStringList m_localPresetList;
    QStringList m_factoryPresetList;
    QStringList m_userPresetList;
    QStringList m_filteredFactoryPresetList;
    int m_instrumentType = 0;
};

// A value as the mixer reads it: numbers in general notation with six
// significant figures and a point, booleans as 1 or 0, texts as they are.
QString presetValueText(const QJsonValue& value);

} // namespace Vorp
