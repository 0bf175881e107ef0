#pragma once

#include <QtCore/QProcessEnvironment>

namespace QuillonAppTest {

// The environment for a Qt program a test starts: the test's own, with the
// offscreen platform, the software scene graph and, under ASan, Qt's leak
// suppressions and the slow unwinder they need.
QProcessEnvironment childEnvironment();

} // namespace QuillonAppTest
