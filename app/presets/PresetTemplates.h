#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QString>

namespace Vorp {

// The keys a preset of each type accepts, as the JSON text of an object whose
// values are all null (the low-pass frequency of the channel and equaliser
// types starts fully open). Built once, read on the user-interface thread.
class PresetTemplates
{
public:
    // Type tag to template text; 17 entries.
    static const QHash<QString, QByteArray>& all();
    // The template text of a type; empty for a type without one.
    static QByteArray text(const QString& type);
};

} // namespace Vorp
