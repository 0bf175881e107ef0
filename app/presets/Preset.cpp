#include "Preset.h"

#include "PresetFiles.h"
#include "PresetTemplates.h"

#include "core/JsonParser.h"
#include "core/SystemFileWriter.h"
#include "mixer/MixerModel.h"
#include "mixerlink/FactoryPresets.h"
#include "mixerlink/MixerConnect.h"
#include "mixerlink/MixerLine.h"
#include "mixerlink/MixerValueCheck.h"

#include <QtCore/QDebug>
#include <QtCore/QDir>
#include <QtCore/QHash>
#include <QtCore/QJsonDocument>
#include <QtCore/QLocale>
#include <QtCore/QMap>

#include <cmath>

namespace Vorp {

namespace {

// The names last reported per type, shared by every preset (user-interface
// thread only).
QHash<QString, QStringList>& factoryPresetNames()
{
    static QHash<QString, QStringList> names;
    return names;
}

QHash<QString, QStringList>& userPresetNames()
{
    static QHash<QString, QStringList> names;
    return names;
}

// The factory channel presets offered per instrument type, whether or not
// the mixer reported them; type 0 and types without a row offer the mixer's
// whole list.
const QMap<int, QStringList>& instrumentPresetNames()
{
    static const QMap<int, QStringList> names {
        { 0, {} },
        { 1, { "Drums OH", "Tom Tom", "Hi Hat", "Snare Drum 1", "Snare Drum 2", "Kick Drum" } },
        { 2, { "Bass Gtr", "Vtg Bass Gtr" } },
        { 3, { "Acoustic 1", "Acoustic 2", "Electric Gtr" } },
        { 4, { "Female Vocal 1", "Female Vocal 2", "Male Vocal 1", "Male Vocal 2", "BG Vocals" } },
        { 5, { "Piano", "Synthesizer" } },
        { 6, { "Brass 1", "Brass 2" } },
        { 7, { "Female Vocal 1", "Female Vocal 2", "Male Vocal 1", "Male Vocal 2" } },
        { 8, { "Acoustic 1", "Acoustic 2" } },
        { 9, { "Hi Hat", "Tom Tom" } },
        { 10, { "Synthesizer" } },
        { 11,
            { "Acoustic 1", "Acoustic 2", "Female Vocal 1", "Female Vocal 2", "Male Vocal 1", "Male Vocal 2",
                "Synthesizer" } },
        { 12, {} },
    };
    return names;
}

// A template parsed once per type: every strip makes several presets.
struct ParsedTemplate
{
    QJsonObject object;
    // The object's keys as line text, in the object's order.
    QList<QByteArray> keys;
};

const ParsedTemplate& parsedTemplate(const QString& templateType)
{
    static QHash<QString, ParsedTemplate> parsed;
    const auto found = parsed.constFind(templateType);
    if (found != parsed.constEnd())
        return *found;
    ParsedTemplate entry;
    QJsonParseError error;
    const QJsonDocument document = parseJson(PresetTemplates::text(templateType), &error);
    if (error.error != QJsonParseError::NoError)
        qCritical() << "Preset template of" << templateType << "does not parse:" << error.errorString();
    else
        entry.object = document.object();
    for (auto it = entry.object.constBegin(); it != entry.object.constEnd(); ++it)
        entry.keys.append(it.key().toUtf8());
    return *parsed.insert(templateType, entry);
}

// Whether the mixer keeps the value of the key as text (a name).
bool isTextValue(const QString& key)
{
    const QByteArray path = key.toUtf8();
    return MixerValueCheck::kind(std::string_view(path.constData(), static_cast<std::size_t>(path.size())))
        == MixerValueCheck::Kind::Text;
}

// What a mixer or a file holds goes back to the mixer as lines: only values
// the mixer itself would report.
bool isPresetValue(const QString& key, const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Null:
    case QJsonValue::Bool:
        return true;
    case QJsonValue::Double: {
        const QByteArray path = key.toUtf8();
        const std::string_view pathView(path.constData(), static_cast<std::size_t>(path.size()));
        return MixerValueCheck::check(pathView, value.toDouble()).outcome == MixerValueCheck::Outcome::Taken;
    }
    case QJsonValue::String:
        return isTextValue(key);
    default:
        return false;
    }
}

} // namespace

QString presetValueText(const QJsonValue& value)
{
    if (value.isBool())
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    if (value.isDouble())
        return QString::fromLatin1(QByteArray::number(value.toDouble(), 'g', 6));
    return value.toString();
}

Preset::Preset(SystemFileWriter& files, MixerModel* mixerModel, const QString& type, QObject* parent)
    : Preset(files, mixerModel, type, type, parent)
{ }

Preset::Preset(
    SystemFileWriter& files, MixerModel* mixerModel, const QString& type, const QString& templateType, QObject* parent)
    : QObject(parent)
    , m_files(files)
    , m_mixerModel(mixerModel)
    , m_type(type)
{
    const ParsedTemplate& parsed = parsedTemplate(templateType);
    m_templateJson = parsed.object;
    m_keyBytes = parsed.keys;
    m_presetJson = m_templateJson;
    if (mixerModel != nullptr) {
        connect(mixerModel, &MixerModel::factoryPresetNameList, this, &Preset::onFactoryPresetNameList);
        connect(mixerModel, &MixerModel::userPresetNameList, this, &Preset::onUserPresetNameList);
        connect(this, &Preset::presetRefused, mixerModel, &MixerModel::presetRefused);
        // A lost mixer, or a switch between the mixer and its simulation,
        // drops the recalls the link held: their answers never come.
        connect(mixerModel, &MixerModel::isDisconnectedChanged, this, [this](bool disconnected) {
            if (disconnected)
                markDone();
        });
        connect(mixerModel, &MixerModel::inOfflineModeChanged, this, &Preset::markDone);
    }
    refreshPresetLists();
}

MixerConnect* Preset::link() const
{
    return m_mixerModel != nullptr ? m_mixerModel->mixerLink() : nullptr;
}

QString Preset::localFolder() const
{
    if (m_type.isEmpty())
        return {};
    return PresetFiles::folder(m_mixerModel != nullptr ? m_mixerModel->wmModelKey() : QByteArray(), m_type);
}

void Preset::send(const QByteArray& word, const QStringList& fields) const
{
    MixerConnect* mixerLink = link();
    if (mixerLink == nullptr)
        return;
    if (const std::optional<QByteArray> line = MixerLine::command(word, fields))
        mixerLink->appendCommand(*line);
}

void Preset::applyWorkingObject(const QList<QByteArray>& targets) const
{
    MixerConnect* mixerLink = link();
    if (mixerLink == nullptr)
        return;
    QByteArray path;
    int index = 0;
    for (auto it = m_presetJson.constBegin(); it != m_presetJson.constEnd(); ++it, ++index) {
        const QJsonValue value = it.value();
        if (value.isNull())
            continue;
        if (value.isArray() || value.isObject())
            break;
        // The working object holds the template's keys, in the same order.
        const QByteArray key = m_keyBytes.size() == m_presetJson.size() ? m_keyBytes.at(index) : it.key().toUtf8();
        for (const QByteArray& target : targets) {
            path = target;
            path += key;
            if (value.isDouble()) {
                mixerLink->appendCommand(MixerLine::setdReal(path, value.toDouble()));
            } else if (value.isBool()) {
                mixerLink->appendCommand(MixerLine::setdFlag(path, value.toBool()));
            } else if (const std::optional<QByteArray> line
                = MixerLine::command("SETD", { QString::fromUtf8(path), value.toString() })) {
                mixerLink->appendCommand(*line);
            } else {
                // A shared file or the mixer may hold any text; it must not split the line.
                qWarning() << "Preset value of" << it.key() << "not sent";
                break;
            }
        }
    }
}

bool Preset::takeAwaitedData(const QString& presetName)
{
    if (!m_loadPending || presetName != m_presetName)
        return false;
    m_loadPending = false;
    return true;
}

void Preset::setPresetType(const QString& type)
{
    if (type == m_type)
        return;
    m_type = type;
    refreshPresetLists();
}

void Preset::setInstrumentType(int instrumentType)
{
    m_instrumentType = instrumentType;
    refreshPresetLists();
}

bool Preset::isFactoryPreset(const QString& presetName) const
{
    return factoryPresetNames().value(m_type).contains(presetName);
}

void Preset::presetList()
{
    send("PRESETLIST", { m_type });
}

void Preset::takeName(const QString& presetName)
{
    selectName(presetName);
    m_loadPending = true;
}

void Preset::selectName(const QString& presetName)
{
    m_recallAwaitsLists = false;
    m_loadPending = false;
    m_presetName = presetName;
    emit presetNameChanged(presetName);
    m_currentPresetIndex
        = isFactoryPreset(presetName) ? m_factoryPresetList.indexOf(presetName) : m_userPresetList.indexOf(presetName);
    emit currentPresetIndexChanged(m_currentPresetIndex);
}

std::optional<bool> Preset::heldAsFactory(const QString& presetName) const
{
    if (factoryPresetNames().contains(m_type))
        return isFactoryPreset(presetName);
    // Before the mixer's lists, a factory name the application knows too.
    if (FactoryPresets::names(m_type).contains(presetName))
        return true;
    return std::nullopt;
}

void Preset::sendRecall(const QString& presetName, bool factory)
{
    send("READPRESET", { m_type, (factory ? QStringLiteral("f:") : QStringLiteral("u:")) + presetName });
}

void Preset::loadPreset(const QString& presetName, bool)
{
    const std::optional<bool> factory = heldAsFactory(presetName);
    // The file takes the name only once it has been read as a preset.
    if (!factory.value_or(false) && m_mixerModel != nullptr && m_mixerModel->inOfflineMode()) {
        loadPresetFromFile(presetName);
        return;
    }
    takeName(presetName);
    if (!factory) {
        // Only the mixer's lists tell whether it holds the name as a user
        // preset; the recall goes, and its answer is awaited, when they come.
        m_recallAwaitsLists = true;
        markDone();
        return;
    }
    if (!mixerAnswers()) {
        // The link drops the line: a wait would take the answer to a later
        // recall of the same name from another channel or slot.
        markDone();
        return;
    }
    sendRecall(presetName, *factory);
}

bool Preset::mixerAnswers() const
{
    return m_mixerModel == nullptr || !m_mixerModel->isDisconnected() || m_mixerModel->inOfflineMode();
}

void Preset::forgetReportedLists()
{
    factoryPresetNames().clear();
    userPresetNames().clear();
}

void Preset::loadPresetFromFile(const QString& presetName)
{
    const QString folder = localFolder();
    const QString path = folder.isEmpty() ? QString() : PresetFiles::filePath(folder, presetName);
    const std::optional<QByteArray> content = path.isEmpty() ? std::nullopt : PresetFiles::read(path);
    const QString text = content ? QString::fromUtf8(*content) : QString();
    const Data data(text);
    // A damaged file is refused before the preset takes its name.
    if (content && !data.isPreset()) {
        refuseData(presetName);
        return;
    }
    selectName(presetName);
    if (!content)
        return;
    m_loadPending = true;
    takePresetData(presetName, data, false);
}

void Preset::loadPresetFromFileLocation(
    const QString& fileDirectory, const QString& fileName, const QString& presetName)
{
    const std::optional<QByteArray> content = PresetFiles::read(fileDirectory + QLatin1Char('/') + fileName);
    if (!content)
        return;
    loadPresetFromJsonData(presetName, QString::fromUtf8(*content), false);
}

void Preset::loadPresetFromJsonData(const QString& presetName, const QString& presetJsonData, bool factory)
{
    const Data data(presetJsonData);
    if (!data.isPreset()) {
        refuseData(presetName);
        return;
    }
    takeName(presetName);
    takePresetData(presetName, data, factory);
}

void Preset::loadPresetFromJsonObject(const QString& presetName, const QJsonObject& presetJson, bool factory)
{
    const Data data(presetJson);
    if (!data.isPreset()) {
        refuseData(presetName);
        return;
    }
    takeName(presetName);
    takePresetData(presetName, data, factory);
}

QString Preset::savePreset(const QString& presetName)
{
    const QString failed = QStringLiteral("Could not save preset: ");
    // The name is a file name here and also on the mixer's side.
    if (!PresetFiles::isValidName(presetName)) {
        qWarning() << "Preset name refused:" << presetName;
        return failed + QStringLiteral("the name cannot be a file name.");
    }
    const QString folder = localFolder();
    if (!folder.isEmpty()) {
        // The owner makes the folder and writes the file; a refusal or
        // failure keeps the old file.
        if (!m_files.open())
            return failed + QStringLiteral("files are not written any more.");
        if (!m_files.makeFolder(folder))
            return failed + QStringLiteral("its folder could not be made.");
        QString reason;
        if (!m_files.save(PresetFiles::filePath(folder, presetName), QJsonDocument(m_presetJson),
                QJsonDocument::Indented, &reason))
            return failed + (reason.isEmpty() ? QStringLiteral("files are not written any more.") : reason);
    }
    send("WRITEPRESET",
        { m_type, QStringLiteral("u:") + presetName,
            QString::fromUtf8(QJsonDocument(m_presetJson).toJson(QJsonDocument::Compact)) });
    return {};
}

void Preset::renamePreset(const QString& presetName, const QString& newPresetName)
{
    send("RENAMEPRESET", { m_type, presetName, newPresetName });
}

void Preset::deletePreset(const QString& presetName)
{
    send("DELETEPRESET", { m_type, presetName });
}

void Preset::loadLocalPresetNames()
{
    const QString folder = localFolder();
    if (folder.isEmpty() || !QDir(folder).exists())
        return;
    const QStringList names = PresetFiles::names(folder);
    if (names.isEmpty())
        return;
    QStringList& known = userPresetNames()[m_type];
    for (const QString& name : names)
        if (!known.contains(name))
            known.append(name);
    m_presetNameList += names;
    emit presetNameListChanged(m_presetNameList);
    setUserPresetList(names);
    refreshPresetLists();
}

int Preset::userPresetIndex(const QString& presetName) const
{
    return m_presetNameList.indexOf(presetName);
}

QStringList Preset::offeredFactoryNames() const
{
    const auto row = instrumentPresetNames().constFind(m_instrumentType);
    if (m_instrumentType != 0 && row != instrumentPresetNames().constEnd())
        return *row;
    return m_factoryPresetList;
}

void Preset::refreshPresetLists()
{
    setFactoryPresetList(factoryPresetNames().value(m_type));
    setUserPresetList(userPresetNames().value(m_type));
    const QStringList offered = offeredFactoryNames();
    setFilteredFactoryPresetList(offered);
    m_presetNameList = offered + userPresetNames().value(m_type);
    emit presetNameListChanged(m_presetNameList);
}

void Preset::setPresetNameList(const QStringList& presetNameList)
{
    if (presetNameList != m_presetNameList)
        refreshPresetLists();
}

void Preset::setLocalPresetList(const QStringList& list)
{
    if (list == m_localPresetList)
        return;
    m_localPresetList = list;
    emit localPresetListChanged(list);
}

void Preset::setFactoryPresetList(const QStringList& list)
{
    if (list == m_factoryPresetList)
        return;
    m_factoryPresetList = list;
    emit factoryPresetListChanged(list);
}

void Preset::setUserPresetList(const QStringList& list)
{
    if (list == m_userPresetList)
        return;
    m_userPresetList = list;
    emit userPresetListChanged(list);
}

void Preset::setFilteredFactoryPresetList(const QStringList& list)
{
    if (list == m_filteredFactoryPresetList)
        return;
    m_filteredFactoryPresetList = list;
    emit filteredFactoryPresetListChanged(list);
}

void Preset::onFactoryPresetNameList(const QString& dir, const QStringList& presetNameList)
{
    QStringList& names = factoryPresetNames()[dir];
    if (names != presetNameList)
        names = presetNameList;
    refreshPresetLists();
    if (m_recallAwaitsLists && dir == m_type) {
        m_recallAwaitsLists = false;
        m_loadPending = true;
        sendRecall(m_presetName, isFactoryPreset(m_presetName));
    }
}

void Preset::onUserPresetNameList(const QString& dir, const QStringList& presetNameList)
{
    QStringList& names = userPresetNames()[dir];
    if (names != presetNameList)
        names = presetNameList;
    refreshPresetLists();
}

void Preset::onParamChanged(int chIndex, const QString& param, const QString& val)
{
    if (chIndex == selectedChannelIndex())
        follow(param, val);
}

void Preset::follow(const QString& param, const QString& val)
{
    if (m_presetJson.isEmpty() || !m_templateJson.contains(param))
        return;
    // A name (the EQ preset's, its changed mark) is kept as the mixer wrote
    // it: the next start sends it back as text.
    if (isTextValue(param)) {
        m_presetJson.insert(param, val);
        return;
    }
    // Other text that is not a number counts as 0; a text that reads as no
    // finite number ("inf") is no value the mixer could take back.
    const double value = QLocale::c().toDouble(val);
    if (std::isfinite(value))
        m_presetJson.insert(param, value);
}

void Preset::onPresetData(const QString& presetName, const QString& presetJsonData, bool factory)
{
    const Data data(presetJsonData);
    // Only the awaited answer is parsed here: every preset hears every answer.
    if (m_loadPending && presetName == m_presetName && !data.isPreset()) {
        refuseData(presetName);
        return;
    }
    takePresetData(presetName, data, factory);
}

void Preset::refuseData(const QString& presetName)
{
    if (presetName == m_presetName && m_loadPending) {
        m_loadPending = false;
        awaitedDataRefused(presetName);
    }
    qWarning() << "Preset of type" << m_type << "refused, its data are no preset:" << presetName;
    emit presetRefused(QStringLiteral("The preset \"%1\" is damaged and was not loaded.").arg(presetName));
}

const QJsonObject& Preset::Data::parsed() const
{
    if (m_object != nullptr)
        return *m_object;
    if (!m_parsed) {
        const QJsonDocument document = parseJson(m_text->toUtf8());
        m_parsed = document.isObject() ? document.object() : QJsonObject();
        if (!document.isObject())
            m_isPreset = false;
    }
    return *m_parsed;
}

bool Preset::Data::isPreset() const
{
    const QJsonObject& object = parsed();
    if (m_isPreset)
        return *m_isPreset;
    m_isPreset = true;
    for (auto it = object.constBegin(); it != object.constEnd() && *m_isPreset; ++it)
        m_isPreset = isPresetValue(it.key(), it.value());
    return *m_isPreset;
}

QJsonObject Preset::Data::object() const
{
    return isPreset() ? parsed() : QJsonObject();
}

void Preset::takePresetData(const QString&, const Data& data, bool)
{
    if (link() == nullptr || m_presetJson.isEmpty())
        return;
    const QJsonObject object = data.object();
    // The working object holds exactly the template's keys: finding a key in
    // it is asking the template.
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        const auto slot = m_presetJson.find(it.key());
        if (slot != m_presetJson.end())
            *slot = it.value();
    }
}

} // namespace Vorp
