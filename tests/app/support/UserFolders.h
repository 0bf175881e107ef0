#pragma once

#include <QtCore/QString>

namespace QuillonAppTest {

// Points HOME and the XDG folders (config, data, cache, runtime) at fresh
// folders below one temporary folder, so settings, saved systems and keyrings
// written by a test stay its own. Call it before the application object
// exists: Qt reads these variables once. Returns the temporary folder, which
// is removed when the process ends.
QString isolateUserFolders();

// Empties those folders again, for the next case of the same process: the
// folders stay where Qt and the application found them, their contents go.
void emptyUserFolders();

} // namespace QuillonAppTest
