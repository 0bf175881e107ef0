#pragma once

namespace Vorp {

// Registers the embedded font and maps the family names the scene asks for
// ("Helvetica", "Helvetica-Light", "HelveticaNeue-Light") to it, so text looks
// the same on every machine. Needs a QGuiApplication; returns false when the
// embedded font cannot be read.
bool installApplicationFonts();

} // namespace Vorp
