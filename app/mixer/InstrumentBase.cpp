/*
 * Hands the parent to QObject; the enumerations need no code here.
 */
#include "InstrumentBase.h"

namespace Vorp {

InstrumentBase::InstrumentBase(QObject* parent)
    : QObject(parent)
{ }

} // namespace Vorp
