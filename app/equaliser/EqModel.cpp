#include "EqModel.h"

namespace Vorp {

EqModel::EqModel(QObject* parent)
    : QObject(parent)
{ }

EqModel::EqModel(int kind, QObject* parent)
    : QObject(parent)
    , m_eqKind(kind)
{ }

} // namespace Vorp
