#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

namespace QuillonAppTest {

// A loudspeaker file's entries without "deviceStatus", which tells whether a
// unit was on the network when it took its place, not a setting.
inline QJsonArray savedSpeakerSettings(const QByteArray& file)
{
    QJsonArray entries = QJsonDocument::fromJson(file).object().value(QStringLiteral("Speakers")).toArray();
    for (QJsonValueRef entry : entries) {
        QJsonObject settings = entry.toObject();
        settings.remove(QStringLiteral("deviceStatus"));
        entry = settings;
    }
    return entries;
}

} // namespace QuillonAppTest
