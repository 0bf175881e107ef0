#include "JsonParser.h"

#include "JsonRepeatedMembers.h"

#include <QtCore/QJsonParseError>

#include <utility>

namespace Vorp {

QJsonDocument parseJson(const QByteArray& text, QJsonParseError* error)
{
    const JsonRepeatedMembers repeated(text);
    if (!repeated.any())
        return QJsonDocument::fromJson(text, error);
    QJsonParseError parsed {};
    QJsonDocument document = QJsonDocument::fromJson(repeated.renamedText(), &parsed);
    if (parsed.error != QJsonParseError::NoError) {
        if (error != nullptr) {
            *error = parsed;
            error->offset = repeated.originalOffset(parsed.offset);
        }
        return {};
    }
    if (error != nullptr)
        *error = parsed;
    return repeated.withoutRenamed(std::move(document));
}

} // namespace Vorp
