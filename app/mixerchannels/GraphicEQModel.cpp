/*
 * Hands the parent to QObject, which deletes the equaliser with it.
 */
#include "GraphicEQModel.h"

namespace Vorp {

GraphicEQModel::GraphicEQModel(QObject* parent)
    : QObject(parent)
{ }

} // namespace Vorp
