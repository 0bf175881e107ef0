/*
 * Starts the entry object on a library that refuses to start, and compares what reaches the log
 * callback with what reaches standard error. One helper does the run with or without a callback
 * and hands back both outputs.
 */
#include "entry/CVexlink3DLL.h"

#include "../support/RecordingLibrary.h"

#include <gtest/gtest.h>

using namespace Vexlink3;
using Lines = std::vector<std::string>;

namespace {

class RefusingLibrary : public Vexlink3Test::RecordingLibrary
{
public:
    bool Start(const NetworkInfo&, int) override { return false; }
};

// The object form's log: what a failed start leaves in the program's log,
// or without one on standard error.
Lines StartAndStop(bool withLog, std::string& standardError)
{
    RefusingLibrary library;
    CVexlink3DLL::Options options;
    options.runtime.consolePort = 0;
    // The entry works on this local object, which is declared first and so outlives it.
    options.makeLibrary = [&library] { return &library; };
    Lines logged;
    CVexlink3DLL::LogCallback log;
    if (withLog)
        log = [&logged](const char* text) { logged.push_back(text); };
    testing::internal::CaptureStderr();
    {
        // The inner scope destroys the entry before the capture ends, so output from its
        // destruction is caught too.
        CVexlink3DLL entry(nullptr, {}, nullptr, nullptr, nullptr, nullptr, log, options);
        entry.AddNetwork(0x0A000001u, 3804, 0xFFFFFF00u);
        EXPECT_FALSE(entry.Start(false, nullptr, nullptr, nullptr));
    }
    standardError = testing::internal::GetCapturedStderr();
    return logged;
}

} // namespace

TEST(EntryLogTest, AFailedStartReachesTheProgramsLogOrStandardError)
{
    std::string standardError;
    EXPECT_EQ(
        StartAndStop(true, standardError), (Lines { "VexlinkLibrary::Start() failed.", "Vexlink version 3 stopped." }));
    EXPECT_EQ(standardError, "");
    // Without a callback only the failure is printed, not the line about stopping.
    EXPECT_EQ(StartAndStop(false, standardError), Lines {});
    EXPECT_EQ(standardError, "VexlinkLibrary::Start() failed.\n");
}
