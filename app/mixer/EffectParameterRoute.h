#pragma once

#include <QtCore/QString>

#include <cstddef>

namespace Vorp {

// One effect parameter the mixer reports ("par1" …) and the setter of the
// model that takes it.
template <class Model> struct EffectParameterRoute
{
    const char* name;
    void (Model::*setter)(double, bool);
};

// Applies a reported parameter through the route of that name, as a report;
// false when no route has the name.
template <class Model, std::size_t N>
bool applyEffectParameter(
    Model* model, const EffectParameterRoute<Model> (&routes)[N], const QString& name, double value)
{
    for (const EffectParameterRoute<Model>& route : routes) {
        if (name == QLatin1String(route.name)) {
            (model->*route.setter)(value, true);
            return true;
        }
    }
    return false;
}

} // namespace Vorp
