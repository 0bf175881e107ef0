#pragma once

#include <QtCore/QObject>
#include <QtCore/QStringList>
#include <QtCore/QVariantMap>

namespace Vorp {

class Serializable;

// The generic half of Serializable: a model's readable, writable and stored
// Qt properties, found through its meta-object at each call, copied into a
// map keyed by property name and back. Never instantiated.
class Presets : public QObject
{
    Q_OBJECT

public:
    // The names of the object's stored properties in meta-object order, base
    // classes first, less every name in excluded (compared case-sensitively).
    // Empty for a null pointer or an object that is no QObject.
    static QStringList storedPropertyNames(const Serializable* object, const QStringList& excluded);
    // Every stored property but the object's name.
    static QStringList storedPropertyNames(const Serializable* object);

    // Copies the named properties into map, overwriting entries of the same
    // name and leaving the others.
    static void writeProperties(const QObject* object, QVariantMap& map, const QStringList& names);

    // Sets the named properties from map in the map's key order, so upper-case
    // names come first. A missing key, and a value that compares equal to an
    // empty text, leave the property as it is; conversion failures are silent.
    static void readProperties(const QVariantMap& map, QObject* object, const QStringList& names);

private:
    Presets() = default;
};

} // namespace Vorp
