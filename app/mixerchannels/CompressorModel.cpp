/*
 * Hands the parent to QObject, so the owning channel deletes the model.
 */
#include "CompressorModel.h"

namespace Vorp {

CompressorModel::CompressorModel(QObject* parent)
    : QObject(parent)
{ }

} // namespace Vorp
