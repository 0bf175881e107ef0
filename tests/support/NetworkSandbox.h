#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace QuillonTest {

// True only inside the namespace made by scripts/netns-run: the script leaves
// the namespace's inode in QUILLON_NETNS, which must match this process's.
::testing::AssertionResult insideNetworkSandbox();

// Moves the calling thread, and every thread it starts afterwards, into a new
// network namespace with only loopback up, so tests running in parallel never
// share ports or broadcasts. Call it before the test starts any thread.
// Throws std::runtime_error when the kernel refuses.
void enterPrivateNetwork();

// Brings the named interface up in the calling thread's namespace.
void bringInterfaceUp(const std::string& name);

// Runs a program (looked up on PATH, no shell) in the calling thread's network
// namespace and returns its exit status, or -1 when it could not be started.
int runCommand(const std::vector<std::string>& argv);

// Base fixture of every test that opens sockets: fails unless the sandbox
// guard holds, then gives the test a private network of its own.
class NetworkTest : public ::testing::Test
{
protected:
    void SetUp() override;
};

} // namespace QuillonTest
