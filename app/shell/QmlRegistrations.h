#pragma once

namespace Vorp {

// Registers the QML types and pointer meta-types the scene uses, in their
// fixed order. Call once before the engine loads the scene; a second call
// does nothing.
void registerQmlTypes();

} // namespace Vorp
