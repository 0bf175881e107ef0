#include "jsonmode/BlockReceivers.h"

#include "jsonmode/JSONText.h"

namespace Vexlink3 {

// Clearing first means a null, boolean, array or object leaves the id empty, and JSONText is not
// called with an array or object, for which it throws.
void TextBlockReceiver::SetId(const Json::Value& value)
{
    id.clear();
    if (value.isNumeric() || value.isString())
        id = JSONText(value);
}

} // namespace Vexlink3
