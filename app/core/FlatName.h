#pragma once

#include <QtCore/QString>

namespace Vorp {

// Names from users and files (system and show names) become file names only
// as one entry of a known folder, never as a path of their own.

// The most bytes a folder's entry can be named with on the file systems we
// write to: a longer name fails every open, whatever the file holds.
constexpr int longestFlatNameBytes = 255;

// Not empty, not "." or "..", valid UTF-16 (no lone surrogate), free of "/",
// "\", NUL and control characters, and at most longestFlatNameBytes bytes as
// a file name.
bool isFlatName(const QString& name);
// The bytes name takes as a file name.
int flatNameBytes(const QString& name);

// The clean absolute path of name inside folder; empty when name is not flat
// or the path would not be a direct child of folder.
QString flatNamePath(const QString& folder, const QString& name);

} // namespace Vorp
