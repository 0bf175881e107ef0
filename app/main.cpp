#include "QuillonResources.h"
#include "core/ApplicationMain.h"

int main(int argc, char* argv[])
{
    Vorp::initResources();
    return Vorp::runApplication(argc, argv);
}
