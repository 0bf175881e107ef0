// The loudspeaker's map, as the loudspeaker file stores it.
#include "SpeakerModel.h"

#include "GroupModel.h"
#include "SpeakerListModel.h"
#include "SpeakersModeModel.h"
#include "core/Presets.h"
#include "core/QmlEnums.h"

#include <QtCore/QDebug>

namespace Vorp {

// Turns a loudspeaker into the map its file stores and rebuilds one from such a map. Some fields
// are written by hand under their own keys; the rest travel as plain Qt properties, filtered by an
// exclusion list that writing and reading share. Restoring follows a fixed order: type, own
// device, identity, a first property pass, group placement, a second pass, then the equaliser and
// the device status.
QStringList SpeakerModel::excludedProperties(bool forSaving, bool isSub)
{
    QStringList excluded = { QStringLiteral("objectName"), QStringLiteral("locateSweepOn"), QStringLiteral("preset"),
        QStringLiteral("Id"), QStringLiteral("address"), QStringLiteral("name"), QStringLiteral("editableName"),
        QStringLiteral("fake"), QStringLiteral("type"), QStringLiteral("in1Meter"), QStringLiteral("in2Meter"),
        QStringLiteral("rcaMeter"), QStringLiteral("ampOut"), QStringLiteral("in1Clip"), QStringLiteral("in2Clip"),
        QStringLiteral("rcaMeterClip"), QStringLiteral("ampOutClip"), QStringLiteral("isNodeOnline") };
    if (!forSaving)
        excluded += { QStringLiteral("gain"), QStringLiteral("delay"), QStringLiteral("mute") };
    // A sub's input gains stay out even when saving: for KWD315SB_W (5) isSub() is true, so both
    // passes of a load skip them too.
    if (!forSaving || isSub)
        excluded += { QStringLiteral("in1Gain"), QStringLiteral("in2Gain"), QStringLiteral("in1Mute"),
            QStringLiteral("in2Mute") };
    return excluded;
}

QVariant SpeakerModel::toVariant() const
{
    QVariantMap map;
    map.insert(QStringLiteral("group"), m_group);
    map.insert(QStringLiteral("modelname"), m_modelName);
    map.insert(QStringLiteral("idString"), idString());
    // Zero counts as no address: the key is left out, and a load then leaves the address alone.
    if (address() != 0)
        map.insert(QStringLiteral("vexlinkAddress"), address());
    map.insert(QStringLiteral("type"), static_cast<int>(m_type));
    if (!m_storedName.isEmpty())
        map.insert(QStringLiteral("name"), m_storedName);
    Presets::writeProperties(this, map, Presets::storedPropertyNames(this, excludedProperties(true, isSub())));
    m_saved.write(map);
    map.insert(QStringLiteral("eqModel"), m_eqModel->toVariant());
    return map;
}

void SpeakerModel::readPlainProperties(const QVariantMap& map, bool forSaving)
{
    const QStringList names = Presets::storedPropertyNames(this, excludedProperties(forSaving, isSub()));
    Presets::readProperties(map, this, names);
    // The shared reader skips a stored false, which Qt 5 takes for an empty
    // text; a loudspeaker's switches start at the device's defaults, so
    // every stored one is applied.
    for (const QString& name : names) {
        const QVariant value = map.value(name);
        if (value.type() == QVariant::Bool && !value.toBool())
            setProperty(name.toLatin1().constData(), false);
    }
}

void SpeakerModel::fromVariant(const QVariant& variant)
{
    const QVariantMap map = variant.toMap();
    const QString modelName = map.value(QStringLiteral("modelname")).toString();
    setModelName(modelName);
    // Must precede the property passes, whose exclusion list depends on isSub() and so on the
    // type.
    setType(static_cast<DeviceType>(map.value(QStringLiteral("type")).toInt()));
    // Only the six products have designs to make a device from.
    if (!isKnownModelName(modelName)) {
        qWarning() << "A loudspeaker of the unknown model" << modelName << "is not restored";
        return;
    }
    m_saved.restore(map);
    // Bound before any property is read, so the stored values land on top of the new device's
    // defaults.
    bindOwnDevice(modelName, false);
    m_eqModel->reloadBands();
    setEditableName(map.value(QStringLiteral("name")).toString());
    m_id = map.contains(QStringLiteral("idString")) ? QUuid(map.value(QStringLiteral("idString")).toString()) : QUuid();
    if (map.contains(QStringLiteral("vexlinkAddress")))
        setAddress(map.value(QStringLiteral("vexlinkAddress")).toInt());
    readPlainProperties(map, false);
    // Set directly, not through setGroup(); a map without a group means the device pool.
    m_group = map.value(QStringLiteral("group"), static_cast<int>(QmlEnums::DevicePool)).toInt();
    if (m_systemModel != nullptr) {
        if (GroupModel* group = m_systemModel->groupOfType(m_group))
            m_systemModel->addToVenue(this, group, -1, true);
    }
    // Brings in gain and mute, held back until the loudspeaker has its group, and applies the
    // other stored values again.
    readPlainProperties(map, true);
    m_eqModel->fromVariant(map.value(QStringLiteral("eqModel")));
    // Comes after both passes because the key arrives as the plain property keyString; a null key
    // or no system model gives false, whatever the map held.
    setDeviceStatus(
        m_systemModel != nullptr && !m_key.isNull() && m_systemModel->foundSpeakers()->findKey(m_key) != nullptr);
}

} // namespace Vorp
