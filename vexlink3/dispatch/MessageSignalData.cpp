#include "dispatch/MessageSignalData.h"

#include <atomic>

namespace Vexlink3 {

namespace {
// Two library instances run two io threads, so the count is atomic.
std::atomic<std::uint64_t> recordCount { 0 };
} // namespace

MessageSignalData::MessageSignalData(
    ConnectionHandle connection, bool arrivedOverTcp, std::string text, Message* message, IReportInterface* responder)
    : m_connection(connection)
    , m_arrivedOverTcp(arrivedOverTcp)
    , m_message(message)
    , m_text(std::move(text))
    , m_responder(responder)
{
    ++recordCount;
}

std::uint64_t MessageSignalData::GetSerial()
{
    return recordCount.load();
}

} // namespace Vexlink3
