#include "QuillonResources.h"

#include <QtCore/QtGlobal>

// Q_INIT_RESOURCE declares the generated registration function, which lives in
// the global namespace, so the calls stay outside Vorp.
static void registerEmbeddedTrees()
{
    Q_INIT_RESOURCE(quillon_assets);
    Q_INIT_RESOURCE(quillon_qml);
    Q_INIT_RESOURCE(quillon_generated);
}

namespace Vorp {

void initResources()
{
    static const bool registered = (registerEmbeddedTrees(), true);
    Q_UNUSED(registered)
}

} // namespace Vorp
