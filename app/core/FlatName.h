#pragma once

#include <QtCore/QString>

namespace Vorp {

// Names from users and files (system and show names) become file names only
// as one entry of a known folder, never as a path of their own.

// Not empty, not "." or "..", and free of "/", "\", NUL and control characters.
bool isFlatName(const QString& name);

// The clean absolute path of name inside folder; empty when name is not flat
// or the path would not be a direct child of folder.
QString flatNamePath(const QString& folder, const QString& name);

} // namespace Vorp
