#pragma once

#include "transport/IVexlinkLibrary.h"

#include "NetworkSandbox.h"
#include "TestLan.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace Vexlink3Test {

// Base fixture of a test whose runtimes live on hosts of a simulated LAN in
// the test's private network. The LAN exists when SetUpOnLan runs, which
// adds the hosts and starts what runs on them; it does not run when the
// sandbox check failed.
class LanTest : public QuillonTest::NetworkTest
{
protected:
    void SetUp() final
    {
        QuillonTest::NetworkTest::SetUp();
        if (HasFatalFailure())
            return;
        lan = std::make_unique<QuillonTest::TestLan>();
        SetUpOnLan();
    }
    virtual void SetUpOnLan() = 0;

    // Options of a runtime under test: no console port, and waits that do
    // not sleep.
    static Vexlink3::RuntimeOptions TestRuntimeOptions()
    {
        Vexlink3::RuntimeOptions options;
        options.consolePort = 0;
        options.wait = [](std::chrono::milliseconds) {};
        return options;
    }

    std::unique_ptr<QuillonTest::TestLan> lan;
};

} // namespace Vexlink3Test
