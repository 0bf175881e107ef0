#pragma once

#include "TestLan.h"

#include <atomic>
#include <cstddef>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace QuillonAppTest {

// A discovery answer as a node puts it on the wire: the id, class and address
// it claims, port 3804, the LAN's mask and gateway.
std::string discoAnswerLine(const std::string& guid, const std::string& classname, const std::string& claimedAddress);

// A host of the test LAN that answers every discovery request at once with
// scripted answers, each sent from the address it names (the host's own or
// one of its aliases), and accepts every connection on port 3804 and keeps
// it alive, answering whatever comes with a line: any number of nodes for
// one thread, where a simulated loudspeaker each would cost a library.
class AnsweringHost
{
public:
    struct Answer
    {
        std::string from;
        std::string line;
    };

    AnsweringHost(const QuillonTest::TestLan::Host& host, std::vector<Answer> answers);
    ~AnsweringHost();
    AnsweringHost(const AnsweringHost&) = delete;
    AnsweringHost& operator=(const AnsweringHost&) = delete;

    // Discovery requests answered so far (any thread).
    std::size_t requestsAnswered() const { return m_requests; }

private:
    void serve();
    void answerRequests();
    void answer(std::uint32_t requester);
    // False when the connection is gone.
    bool keepAlive(int connection);

    std::vector<Answer> m_answers;
    int m_datagrams = -1;
    std::map<std::string, int> m_senders;
    int m_listener = -1;
    int m_wake = -1;
    std::atomic<std::size_t> m_requests { 0 };
    std::thread m_thread;
};

} // namespace QuillonAppTest
