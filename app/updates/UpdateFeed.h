#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

// The revisions an update feed lists for one product and platform, each as
// version, "|" and image address. The feed's words reach the query only as
// bound values or escaped string literals, and the query may fetch nothing.
class UpdateFeed
{
public:
    struct Product
    {
        QString brand;
        QString family;
        QString name;
        QString productId;
        QString platform;
    };

    // Nothing when the feed is not well-formed XML or the query fails.
    static std::optional<QStringList> revisions(const QByteArray& feed, const Product& product);

    // The text as an XQuery string literal, quotes included.
    static QString stringLiteral(const QString& text);
};
