#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

// The revisions an update feed lists for one product and platform, each as
// version, "|" and image address, in the feed's order. The feed is one
// document: nothing it names elsewhere is read.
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

    // The platform this build asks the feed for: an installer for another
    // could never run here.
    static const QString ownPlatform;

    // Nothing when the feed is not well-formed XML.
    static std::optional<QStringList> revisions(const QByteArray& feed, const Product& product);
};
