#pragma once

#include "wire/ErrorParser.h"

namespace Vexlink3 {

// Splits a batch "Data" line and its inner message.
class BatchParser : public ErrorParser
{
};

} // namespace Vexlink3
