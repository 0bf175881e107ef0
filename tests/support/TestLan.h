#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace QuillonTest {

// A simulated LAN inside the test's private network: a bridge "qlan0" holding
// <prefix>.1/24 in the calling thread's namespace, and hosts that are network
// namespaces of their own, each joined to the bridge by a veth "eth0" with the
// next address from <prefix>.11 and a default route into the LAN.
// Build it after enterPrivateNetwork(), from the thread that called it.
class TestLan
{
public:
    class Host
    {
    public:
        const std::string& address() const { return m_address; }

        // Runs fn on a thread that has entered this host's namespace: sockets
        // created there belong to the host and may be used from any thread.
        void run(const std::function<void()>& fn) const;

        // Runs a program (no shell) inside this host and returns its exit status.
        int runCommand(const std::vector<std::string>& argv) const;

        // Gives the host further addresses (aliases) on its interface; throws
        // when they cannot be added.
        void addAddresses(const std::vector<std::string>& addresses) const;

    private:
        friend class TestLan;
        Host(int namespaceFd, std::string address);

        int m_namespaceFd;
        std::string m_address;
    };

    explicit TestLan(const std::string& prefix = "10.77.0");
    ~TestLan();
    TestLan(const TestLan&) = delete;
    TestLan& operator=(const TestLan&) = delete;

    const std::string& gatewayAddress() const { return m_gateway; }
    const Host& addHost();

private:
    std::string m_prefix;
    std::string m_gateway;
    std::vector<std::unique_ptr<Host>> m_hosts;
};

} // namespace QuillonTest
