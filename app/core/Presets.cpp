/*
 * Copies an object's Qt properties to and from a map through the meta-object. The names are
 * collected first, and the same list then limits what is written and what is read back.
 */
#include "Presets.h"

#include "Serializable.h"

#include <QtCore/QMetaProperty>

namespace Vorp {

QStringList Presets::storedPropertyNames(const Serializable* object, const QStringList& excluded)
{
    QStringList names;
    // The cast goes from Serializable across to the object's QObject side, so it needs the
    // run-time type; a null pointer stays null.
    const auto* qobject = dynamic_cast<const QObject*>(object);
    if (qobject == nullptr)
        return names;
    const QMetaObject* meta = qobject->metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (property.isReadable() && property.isWritable() && property.isStored(qobject))
            names.append(QString::fromLatin1(property.name()));
    }
    QMutableStringListIterator it(names);
    while (it.hasNext()) {
        // next() steps over a name and remove() takes out the one just stepped over, so next() may
        // run only once per round.
        if (excluded.contains(it.next()))
            it.remove();
    }
    return names;
}

QStringList Presets::storedPropertyNames(const Serializable* object)
{
    static const QStringList objectName { QStringLiteral("objectName") };
    return storedPropertyNames(object, objectName);
}

void Presets::writeProperties(const QObject* object, QVariantMap& map, const QStringList& names)
{
    // A name the object does not have still gets an entry, holding an invalid value.
    for (const QString& name : names)
        map.insert(name, object->property(name.toLatin1().constData()));
}

void Presets::readProperties(const QVariantMap& map, QObject* object, const QStringList& names)
{
    // Qt 5's comparison converts the empty text to the other value's type, so a
    // stored false is skipped as well; the equaliser applies its own booleans.
    const QVariant emptyText(QString {});
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        // The map may hold entries meant for others; keys outside names are passed over.
        if (!names.contains(it.key()))
            continue;
        if (it.value() != emptyText)
            object->setProperty(it.key().toLatin1().constData(), it.value());
    }
}

} // namespace Vorp
