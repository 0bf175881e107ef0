#pragma once

#include <QtCore/QVariant>

namespace Vorp {

// A model written to a file turns itself into a variant map and back. Models
// inherit QObject first and this second, so their meta-object also answers
// "Serializable"; most build the map with Presets.
class Serializable
{
public:
    virtual ~Serializable() = default;

    virtual QVariant toVariant() const = 0;
    virtual void fromVariant(const QVariant& variant) = 0;
};

} // namespace Vorp
