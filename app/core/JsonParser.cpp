#include "JsonParser.h"

#include "JsonRepeatedMembers.h"

#include <QtCore/QJsonParseError>

#include <optional>
#include <utility>

namespace Vorp {

QJsonDocument parseJson(const QByteArray& text, QJsonParseError* error)
{
    std::optional<JsonRepeatedMembers> repeated(std::in_place, text);
    if (!repeated->any()) {
        // What the scan held goes before Qt reads: a large text's reading
        // then grows into memory already given back, not beside it.
        repeated.reset();
        return QJsonDocument::fromJson(text, error);
    }
    QJsonParseError parsed {};
    QJsonDocument document = QJsonDocument::fromJson(repeated->renamedText(), &parsed);
    if (parsed.error != QJsonParseError::NoError) {
        if (error != nullptr) {
            *error = parsed;
            error->offset = repeated->originalOffset(parsed.offset);
        }
        return {};
    }
    if (error != nullptr)
        *error = parsed;
    return repeated->withoutRenamed(std::move(document));
}

} // namespace Vorp
