#include "UpdateFeed.h"

#include <QtCore/QXmlStreamReader>
#include <QtCore/QtDebug>

#include <algorithm>
#include <array>

namespace {

// The elements from the document element down to a revision.
const std::array<QLatin1String, 6> path { { QLatin1String("Config"), QLatin1String("Brand"), QLatin1String("Family"),
    QLatin1String("Product"), QLatin1String("Revisions"), QLatin1String("Revision") } };

QString attribute(const QXmlStreamAttributes& attributes, const char* name)
{
    // Unprefixed attributes are in no namespace, whatever their element's is.
    return attributes.value(QString(), QLatin1String(name)).toString();
}

bool hasValue(const QXmlStreamAttributes& attributes, const char* name, const QString& value)
{
    return attributes.hasAttribute(QString(), QLatin1String(name)) && attribute(attributes, name) == value;
}

// Whether the element at this depth of the path carries the attributes the
// product asks for.
bool selects(std::size_t depth, const QXmlStreamAttributes& attributes, const UpdateFeed::Product& product)
{
    switch (depth) {
    case 1:
        return hasValue(attributes, "Name", product.brand);
    case 2:
        return hasValue(attributes, "Name", product.family);
    case 3:
        return hasValue(attributes, "Name", product.name) && hasValue(attributes, "ProductID", product.productId);
    case 5:
        return hasValue(attributes, "Platform", product.platform);
    default:
        return true;
    }
}

} // namespace

const QString UpdateFeed::ownPlatform = QStringLiteral("Linux");

std::optional<QStringList> UpdateFeed::revisions(const QByteArray& feed, const Product& product)
{
    QXmlStreamReader reader(feed);
    // Every element of the path is in the document element's namespace, or
    // in none when that has none.
    QString namespaceUri;
    // The open elements, and how many of them, from the top, follow the path.
    std::size_t depth = 0;
    std::size_t matched = 0;
    QStringList results;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::EndElement) {
            --depth;
            matched = std::min(matched, depth);
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (depth == 0)
            namespaceUri = reader.namespaceUri().toString();
        const bool follows = matched == depth && depth < path.size() && reader.name() == path[depth]
            && reader.namespaceUri() == namespaceUri && selects(depth, reader.attributes(), product);
        ++depth;
        if (!follows)
            continue;
        matched = depth;
        if (matched == path.size()) {
            const QXmlStreamAttributes attributes = reader.attributes();
            results << attribute(attributes, "Version") + QLatin1Char('|') + attribute(attributes, "ImageUrl");
        }
    }
    if (reader.hasError()) {
        qInfo().noquote() << "Update feed: not well-formed XML at line" << reader.lineNumber() << ":"
                          << reader.errorString();
        return std::nullopt;
    }
    return results;
}
