#include "ChildEnvironment.h"
#include "ProgramRun.h"

// The application starts offscreen and shows its scene. (The entry tests end
// it in order from inside.)
TEST(ExecutableTest, StartsOffscreenAndShowsItsScene)
{
    QuillonAppTest::showsItsScene(QuillonAppTest::childEnvironment());
}
