#include "Preset.h"

#include "mixerlink/MixerConnect.h"
#include "mixerlink/MixerLine.h"
#include "mixerlink/MixerModel.h"

#include <QtCore/QHash>
#include <QtCore/QJsonDocument>
#include <QtCore/QMap>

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

// The factory channel presets offered per instrument type; type 0 and types
// without a row offer the mixer's whole list.
const QMap<int, QStringList>& instrumentPresetNames()
{
    static const QMap<int, QStringList> names {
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

// A value as the mixer reads it: numbers with six significant figures in
// the C locale, booleans as 1 or 0, texts as they are.
QString valueText(const QJsonValue& value)
{
    if (value.isBool())
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    if (value.isDouble())
        return QString::fromLatin1(QByteArray::number(value.toDouble(), 'g', 6));
    return value.toString();
}

} // namespace

Preset::Preset(MixerModel* mixerModel, const QString& type, QObject* parent)
    : QObject(parent)
    , m_mixerModel(mixerModel)
    , m_type(type)
{
    if (mixerModel != nullptr) {
        connect(mixerModel, &MixerModel::factoryPresetNameList, this, &Preset::onFactoryPresetNameList);
        connect(mixerModel, &MixerModel::userPresetNameList, this, &Preset::onUserPresetNameList);
    }
    refreshPresetLists();
}

MixerConnect* Preset::link() const
{
    return m_mixerModel != nullptr ? m_mixerModel->mixerLink() : nullptr;
}

void Preset::send(const QByteArray& word, const QStringList& fields) const
{
    MixerConnect* mixerLink = link();
    if (mixerLink == nullptr)
        return;
    if (const std::optional<QByteArray> line = MixerLine::command(word, fields))
        mixerLink->appendCommand(*line);
}

void Preset::sendWorkingObject(const QByteArray& pathPrefix) const
{
    MixerConnect* mixerLink = link();
    if (mixerLink == nullptr)
        return;
    const QString prefix = QString::fromUtf8(pathPrefix);
    for (auto it = m_presetJson.constBegin(); it != m_presetJson.constEnd(); ++it) {
        if (it.value().isNull())
            continue;
        if (it.value().isArray() || it.value().isObject())
            break;
        if (const std::optional<QByteArray> line = MixerLine::command("SETD", { prefix + it.key(), valueText(*it) }))
            mixerLink->appendCommand(*line);
    }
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
    m_loadPending = true;
    m_presetName = presetName;
    emit presetNameChanged(presetName);
    m_currentPresetIndex
        = isFactoryPreset(presetName) ? m_factoryPresetList.indexOf(presetName) : m_userPresetList.indexOf(presetName);
    emit currentPresetIndexChanged(m_currentPresetIndex);
}

void Preset::loadPreset(const QString& presetName, bool)
{
    takeName(presetName);
    const QString prefix = isFactoryPreset(presetName) ? QStringLiteral("f:") : QStringLiteral("u:");
    send("READPRESET", { m_type, prefix + presetName });
}

void Preset::loadPresetFromJsonData(const QString& presetName, const QString& presetJsonData, bool factory)
{
    takeName(presetName);
    onPresetData(presetName, presetJsonData, factory);
    markDone();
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
    // The list is always the offered factory names and the user names; an
    // assignment asks for it to be rebuilt.
    if (presetNameList != m_presetNameList)
        refreshPresetLists();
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
    factoryPresetNames()[dir] = presetNameList;
    refreshPresetLists();
}

void Preset::onUserPresetNameList(const QString& dir, const QStringList& presetNameList)
{
    userPresetNames()[dir] = presetNameList;
    refreshPresetLists();
}

void Preset::onParamChanged(int chIndex, const QString& param, const QString& val)
{
    if (chIndex != m_selectedChannelIndex || !m_presetJson.contains(param))
        return;
    m_presetJson.insert(param, val.toDouble());
}

void Preset::onPresetData(const QString&, const QString& presetJsonData, bool)
{
    if (link() == nullptr)
        return;
    const QJsonObject data = QJsonDocument::fromJson(presetJsonData.toUtf8()).object();
    // A key travels as part of a line path: one that would split the line is dropped.
    for (auto it = data.constBegin(); it != data.constEnd(); ++it)
        if (!it.key().isEmpty() && MixerLine::isSafeField(it.key()))
            m_presetJson.insert(it.key(), it.value());
}

} // namespace Vorp
