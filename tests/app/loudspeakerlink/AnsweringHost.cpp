/*
 * Plays any number of discoverable nodes from a single thread. The constructor opens the sockets
 * on the given host and then starts serve(), which polls a wake-up descriptor, the datagram
 * socket, the listener and the accepted connections. A datagram equal to the library's discovery
 * request makes answer() send every scripted line to the requester, while keepAlive() writes a
 * line back on connections that become readable. The answers and sockets are set before the thread
 * starts and stay unchanged while it runs, so only the request counter needs to be atomic. The
 * destructor wakes the thread, joins it and then closes the sockets.
 */
#include "AnsweringHost.h"

#include "entry/CVexlink3DLL.h"
#include "wire/Conversions.h"
#include "wire/MessageWriter.h"
#include "wire/Messages.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string_view>

namespace QuillonAppTest {

namespace {

// Used for binding, as the port claimed in answers and as their destination: answers go to this
// port, not to the source port of the request.
const std::uint16_t nodePort = 3804;

// Wrap it directly around the call that opens the descriptor, since the message is built from
// errno.
int mustOpen(int fd, const char* what)
{
    if (fd < 0)
        throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
    return fd;
}

// Bound at the node port to the address, or to every address of the host.
int boundSocket(int type, const std::string& address = "0.0.0.0")
{
    // Non-blocking because answerRequests() and the accept loop in serve() repeat until the call
    // fails. A blocking socket would hold the thread there, and it would not see m_wake.
    const int fd = mustOpen(socket(AF_INET, type | SOCK_NONBLOCK | SOCK_CLOEXEC, 0), "socket");
    const int on = 1;
    // The wildcard datagram socket and the sender sockets share one port; without this option the
    // later binds would fail with "address in use".
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in own {};
    own.sin_family = AF_INET;
    own.sin_port = htons(nodePort);
    own.sin_addr.s_addr = htonl(Vexlink3::ParseIPv4(address));
    if (bind(fd, reinterpret_cast<const sockaddr*>(&own), sizeof own) != 0) {
        // Saved first because close() may overwrite errno.
        const int error = errno;
        close(fd);
        throw std::runtime_error(std::string("bind: ") + std::strerror(error));
    }
    return fd;
}

} // namespace

std::string discoAnswerLine(const std::string& guid, const std::string& classname, const std::string& claimedAddress)
{
    Vexlink3::Disco answer;
    Vexlink3::Message& message = answer;
    message.SetValue("IP", claimedAddress);
    message.SetValue("Classname", classname);
    message.SetValue("Port", std::to_string(nodePort));
    message.SetValue("Guid", guid);
    message.SetValue("SubnetMask", "255.255.255.0");
    message.SetValue("Gateway", "0.0.0.0");
    message.SetValue("Dhcp", "Static");
    return Vexlink3::WriteReply(answer) + "\n";
}

AnsweringHost::AnsweringHost(const QuillonTest::TestLan::Host& host, std::vector<Answer> answers)
    : m_answers(std::move(answers))
{
    // The sockets are opened inside run() so that they belong to this host; the serving thread
    // later uses the descriptors without entering it again.
    host.run([this] {
        m_datagrams = boundSocket(SOCK_DGRAM);
        m_listener = boundSocket(SOCK_STREAM);
        if (listen(m_listener, 1024) != 0)
            throw std::runtime_error(std::string("listen: ") + std::strerror(errno));
        // Each answer leaves from the address it names as its sender.
        for (const Answer& answer : m_answers)
            if (m_senders.count(answer.from) == 0)
                m_senders[answer.from] = boundSocket(SOCK_DGRAM, answer.from);
    });
    m_wake = mustOpen(eventfd(0, EFD_CLOEXEC), "eventfd");
    // Started last, since serve() reads the descriptors, answers and senders without a lock.
    m_thread = std::thread([this] { serve(); });
}

AnsweringHost::~AnsweringHost()
{
    const std::uint64_t one = 1;
    if (write(m_wake, &one, sizeof one) != sizeof one)
        ADD_FAILURE() << "could not stop the answering host";
    // Joined before anything is closed, so the thread never polls a closed descriptor.
    m_thread.join();
    for (const int fd : { m_datagrams, m_listener, m_wake })
        close(fd);
    for (const auto& sender : m_senders)
        close(sender.second);
}

void AnsweringHost::serve()
{
    // The first three are fixed; the accepted connections follow.
    std::vector<pollfd> watched = { { m_wake, POLLIN, 0 }, { m_datagrams, POLLIN, 0 }, { m_listener, POLLIN, 0 } };
    for (;;) {
        // There is no timeout, so a stop request gets through only by way of m_wake.
        if (poll(watched.data(), watched.size(), -1) < 0) {
            if (errno == EINTR)
                continue;
            ADD_FAILURE() << "answering host: poll: " << std::strerror(errno);
            break;
        }
        if ((watched[0].revents & POLLIN) != 0)
            break;
        if ((watched[1].revents & POLLIN) != 0)
            answerRequests();
        // Goes from the back so that erasing an entry shifts only those already visited. With five
        // entries it visits 4 and 3, and the three fixed ones are never touched.
        for (std::size_t i = watched.size(); i-- > 3;) {
            // Any event counts, because poll() reports hang-ups and errors even though only POLLIN
            // was asked for.
            if (watched[i].revents != 0 && !keepAlive(watched[i].fd)) {
                close(watched[i].fd);
                watched.erase(watched.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
        if ((watched[2].revents & POLLIN) != 0) {
            for (int fd; (fd = accept4(m_listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC)) >= 0;)
                watched.push_back({ fd, POLLIN, 0 });
        }
    }
    // Accepted connections are known only to this function, so it closes them itself; the
    // destructor handles the rest.
    for (std::size_t i = 3; i < watched.size(); ++i)
        close(watched[i].fd);
}

void AnsweringHost::answerRequests()
{
    const std::string discoveryRequest = Vexlink3::CVexlink3DLL::DiscoveryRequest();
    char request[2048];
    sockaddr_in from {};
    socklen_t size = sizeof from;
    // recvfrom() overwrites size with the sender's address length, so it is reset before each
    // call. The loop ends once the queue is empty.
    for (ssize_t length;
         (length = recvfrom(m_datagrams, request, sizeof request, 0, reinterpret_cast<sockaddr*>(&from), &size)) >= 0;
         size = sizeof from) {
        if (std::string_view(request, static_cast<std::size_t>(length)) == discoveryRequest)
            answer(ntohl(from.sin_addr.s_addr));
    }
}

bool AnsweringHost::keepAlive(int connection)
{
    char bytes[4096];
    const ssize_t length = read(connection, bytes, sizeof bytes);
    // Zero means that the peer has closed. EAGAIN and EINTR only mean that nothing was read, so
    // the connection is kept and no line is written.
    if (length == 0 || (length < 0 && errno != EAGAIN && errno != EINTR))
        return false;
    // Whatever the application asks, a word back keeps the connection alive
    // past its keep-alive probes, as a live node's would.
    sockaddr_in own {};
    socklen_t size = sizeof own;
    // The listener is bound to every address, so the socket itself has to tell which one the peer
    // reached; a connection to an alias is answered with that alias.
    getsockname(connection, reinterpret_cast<sockaddr*>(&own), &size);
    Vexlink3::Disco alive;
    static_cast<Vexlink3::Message&>(alive).SetValue("IP", Vexlink3::IPv4ToString(ntohl(own.sin_addr.s_addr)));
    const std::string line = Vexlink3::WriteReply(alive) + "\n";
    return length < 0 || write(connection, line.data(), line.size()) >= 0;
}

void AnsweringHost::answer(std::uint32_t requester)
{
    // Counts the request once, however many answers follow, and before they are sent.
    ++m_requests;
    sockaddr_in to {};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(requester);
    to.sin_port = htons(nodePort);
    // A full queue drops the datagram, as a LAN would.
    for (const Answer& answer : m_answers)
        sendto(m_senders.at(answer.from), answer.line.data(), answer.line.size(), 0,
            reinterpret_cast<const sockaddr*>(&to), sizeof to);
}

} // namespace QuillonAppTest
