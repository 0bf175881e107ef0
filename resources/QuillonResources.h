#pragma once

namespace Vorp {

// Registers the embedded resources (":/Device Xml/…", ":/qml/…" and the rest).
// They sit in a static library, whose registration nothing would otherwise pull
// into the program, so every executable calls this once before it reads any.
void initResources();

} // namespace Vorp
