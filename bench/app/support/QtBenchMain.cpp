// Benchmark main of the application's benchmarks: the application object and
// the embedded resources exist before the first benchmark runs.
#include "QuillonResources.h"

#include <QtGui/QGuiApplication>

#include <benchmark/benchmark.h>

#ifdef QUILLON_QT_LEAK_CHECKS
#include "QtLeakChecks.h"
#endif

int main(int argc, char** argv)
{
    // Offscreen, Qt Quick needs the software scene graph, as in the tests.
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen" && qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    QGuiApplication application(argc, argv);
    Vorp::initResources();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
