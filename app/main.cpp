/*
 * Calls initResources before runApplication, whose result becomes the exit code.
 */
#include "QuillonResources.h"
#include "shell/ApplicationMain.h"

int main(int argc, char* argv[])
{
    Vorp::initResources();
    return Vorp::runApplication(argc, argv);
}
