#include "context/ConnectionContext.h"

namespace Vexlink3 {

const ConnectionContext& SharedEmptyContext()
{
    static const ConnectionContext empty = [] {
        ConnectionContext context;
        context.empty = true;
        return context;
    }();
    return empty;
}

} // namespace Vexlink3
