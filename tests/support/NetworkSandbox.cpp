/*
 * Checks that the calling thread's network namespace is the sandbox's, and moves the thread into
 * fresh namespaces with loopback up. Both sides share a set of namespaces: enterPrivateNetwork
 * records those it makes from inside the sandbox, and insideNetworkSandbox accepts them later. The
 * fixture checks first and moves second.
 */
#include "NetworkSandbox.h"

#include <net/if.h>
#include <sched.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <stdexcept>
#include <utility>

extern char** environ;

namespace QuillonTest {

namespace {

std::string errnoText(const std::string& what)
{
    return what + ": " + std::strerror(errno);
}

// The namespaces enterPrivateNetwork made inside the sandbox, with the
// sandbox mark they were made under: several cases share a process, and once
// one has moved into a private network the thread no longer sits in the
// sandbox's own namespace, only in one made from inside it.
std::mutex privateNamespacesMutex;
// Pairs of namespace inode and mark, so an entry stops counting when QUILLON_NETNS changes.
std::set<std::pair<std::string, std::string>> privateNamespaces;

bool currentNamespace(std::string& inode)
{
    // Asks for the thread's own entry because unshare moves only the calling thread, while
    // /proc/self would show the main thread's namespace.
    struct stat ns
    {
    };
    if (stat("/proc/thread-self/ns/net", &ns) != 0)
        return false;
    inode = std::to_string(ns.st_ino);
    return true;
}

} // namespace

::testing::AssertionResult insideNetworkSandbox()
{
    const char* mark = std::getenv("QUILLON_NETNS");
    if (mark == nullptr || *mark == '\0')
        return ::testing::AssertionFailure() << "this test opens sockets and must run inside the network sandbox: "
                                                "run it through scripts/netns-run (QUILLON_NETNS is not set)";
    std::string inode;
    if (!currentNamespace(inode))
        return ::testing::AssertionFailure() << errnoText("cannot read /proc/thread-self/ns/net");
    // The mark is the namespace's inode number in decimal, compared as text.
    if (inode == mark)
        return ::testing::AssertionSuccess();
    {
        std::lock_guard<std::mutex> lock(privateNamespacesMutex);
        if (privateNamespaces.count({ inode, mark }) != 0)
            return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "QUILLON_NETNS names namespace " << mark << " but this process runs in "
                                         << inode << ": run the test through scripts/netns-run";
}

void bringInterfaceUp(const std::string& name)
{
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        throw std::runtime_error(errnoText("socket"));
    ifreq request {};
    std::strncpy(request.ifr_name, name.c_str(), IFNAMSIZ - 1);
    // The present flags are read first so that adding IFF_UP keeps the others.
    const bool ok = ioctl(fd, SIOCGIFFLAGS, &request) == 0
        && ((request.ifr_flags |= IFF_UP), ioctl(fd, SIOCSIFFLAGS, &request) == 0);
    // The text is built before close, which may overwrite errno.
    const std::string error = ok ? std::string() : errnoText("cannot bring " + name + " up");
    close(fd);
    if (!ok)
        throw std::runtime_error(error);
}

void enterPrivateNetwork()
{
    // Has to be asked before unshare: afterwards the thread is in a new namespace that is not
    // recorded yet, and the answer would be no.
    const bool sandboxed = insideNetworkSandbox();
    if (unshare(CLONE_NEWNET) != 0)
        throw std::runtime_error(errnoText("unshare(CLONE_NEWNET)"));
    // Loopback starts out down in a new namespace.
    bringInterfaceUp("lo");
    std::string inode;
    if (sandboxed && currentNamespace(inode)) {
        std::lock_guard<std::mutex> lock(privateNamespacesMutex);
        privateNamespaces.insert({ inode, std::getenv("QUILLON_NETNS") });
    }
}

// Returns the exit code, or -1 when the command cannot be started or is ended by a signal.
int runCommand(const std::vector<std::string>& argv)
{
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0)
        return -1;
    int status = 0;
    // A signal to this process may interrupt the wait, which is then simply repeated.
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void NetworkTest::SetUp()
{
    // A failure here leaves SetUp before anything is unshared, and the test body is then skipped.
    ASSERT_TRUE(insideNetworkSandbox());
    ASSERT_NO_THROW(enterPrivateNetwork());
}

} // namespace QuillonTest
