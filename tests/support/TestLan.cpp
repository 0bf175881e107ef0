/*
 * Builds a bridge in the constructing thread's network namespace, then adds hosts by creating a
 * namespace on a short-lived thread and joining it to the bridge with a veth pair. A descriptor
 * kept in each Host holds its namespace open after that thread has ended. Bridge-side commands run
 * on the caller's thread, host-side ones on a thread that first enters the descriptor's namespace.
 * Namespaces belong to threads, so addHost() has to be called from the thread whose namespace
 * holds the bridge.
 */
#include "TestLan.h"

#include "NetworkSandbox.h"

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace QuillonTest {

namespace {

// Takes a finished status so that commands run on the bridge side and inside a host fail with the
// same message. The -1 of a program that could not be started fails as well.
void require(int status, const std::vector<std::string>& argv)
{
    if (status != 0) {
        std::string text;
        for (const std::string& arg : argv)
            text += (text.empty() ? "" : " ") + arg;
        throw std::runtime_error("test LAN set-up failed: " + text);
    }
}

void mustRun(const std::vector<std::string>& argv)
{
    require(QuillonTest::runCommand(argv), argv);
}

} // namespace

TestLan::Host::Host(int namespaceFd, std::string address)
    : m_namespaceFd(namespaceFd)
    , m_address(std::move(address))
{ }

void TestLan::Host::run(const std::function<void()>& fn) const
{
    // An exception that leaves a thread's function ends the process, so it is carried across the
    // join and rethrown to the caller.
    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            // setns moves the calling thread only, so the caller stays in its own namespace and
            // nothing has to be switched back.
            if (setns(m_namespaceFd, CLONE_NEWNET) != 0)
                throw std::runtime_error(std::string("setns: ") + std::strerror(errno));
            fn();
        } catch (...) {
            failure = std::current_exception();
        }
    });
    worker.join();
    if (failure)
        std::rethrow_exception(failure);
}

int TestLan::Host::runCommand(const std::vector<std::string>& argv) const
{
    int status = -1;
    run([&] { status = QuillonTest::runCommand(argv); });
    return status;
}

void TestLan::Host::addAddresses(const std::vector<std::string>& addresses) const
{
    // One run of ip for them all: a process each costs a fork of this one.
    std::string commands;
    for (const std::string& address : addresses)
        commands += "addr add " + address + "/24 dev eth0\n";
    char path[] = "/tmp/quillon-aliases-XXXXXX";
    // mkstemp fills in the X characters in place, so path names the real file from here on.
    const int fd = mkstemp(path);
    if (fd < 0)
        throw std::runtime_error(std::string("mkstemp: ") + std::strerror(errno));
    const bool written = write(fd, commands.data(), commands.size()) == static_cast<ssize_t>(commands.size());
    close(fd);
    const std::vector<std::string> argv { "ip", "-batch", path };
    const int status = written ? runCommand(argv) : -1;
    // Removed before the status is checked, because require() may throw.
    unlink(path);
    require(status, argv);
}

TestLan::TestLan(const std::string& prefix)
    : m_prefix(prefix)
    , m_gateway(prefix + ".1")
{
    mustRun({ "ip", "link", "add", "qlan0", "type", "bridge" });
    mustRun({ "ip", "addr", "add", m_gateway + "/24", "dev", "qlan0" });
    mustRun({ "ip", "link", "set", "qlan0", "up" });
}

TestLan::~TestLan()
{
    for (const auto& host : m_hosts)
        close(host->m_namespaceFd);
}

const TestLan::Host& TestLan::addHost()
{
    // The first host gets index 1, hence <prefix>.11 and the port qveth1.
    const std::size_t index = m_hosts.size() + 1;
    const std::string address = m_prefix + "." + std::to_string(10 + index);
    const std::string bridgePort = "qveth" + std::to_string(index);

    int namespaceFd = -1;
    std::exception_ptr failure;
    std::thread maker([&] {
        try {
            if (unshare(CLONE_NEWNET) != 0)
                throw std::runtime_error(std::string("unshare: ") + std::strerror(errno));
            // thread-self names this thread's namespace, where /proc/self would give the main
            // thread's.
            namespaceFd = open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
            if (namespaceFd < 0)
                throw std::runtime_error(std::string("open netns: ") + std::strerror(errno));
            bringInterfaceUp("lo");
        } catch (...) {
            failure = std::current_exception();
        }
    });
    maker.join();
    if (failure)
        std::rethrow_exception(failure);

    // Stored before the commands below, so the destructor closes the descriptor even if one of
    // them throws. The unique_ptr keeps the returned reference valid when the vector grows.
    m_hosts.push_back(std::unique_ptr<Host>(new Host(namespaceFd, address)));
    const Host& host = *m_hosts.back();
    // The path carries this process's id because ip would resolve "self" to itself.
    const std::string hostNamespace = "/proc/" + std::to_string(getpid()) + "/fd/" + std::to_string(namespaceFd);
    mustRun({ "ip", "link", "add", bridgePort, "type", "veth", "peer", "name", "eth0", "netns", hostNamespace });
    mustRun({ "ip", "link", "set", bridgePort, "master", "qlan0", "up" });
    // The route comes last: the kernel takes a gateway only once an address and a running
    // interface make it reachable.
    for (const std::vector<std::string>& argv :
        std::vector<std::vector<std::string>> { { "ip", "addr", "add", address + "/24", "dev", "eth0" },
            { "ip", "link", "set", "eth0", "up" }, { "ip", "route", "add", "default", "via", m_gateway } })
        require(host.runCommand(argv), argv);
    return host;
}

} // namespace QuillonTest
