#pragma once

#include "dispatch/IReportInterface.h"
#include "transport/ConnectionHandle.h"
#include "wire/Message.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Vexlink3 {

// What a message observer receives: one received message with its connection
// and line. It lives for one emission and owns the message; observers copy
// what they keep.
class MessageSignalData
{
public:
    MessageSignalData(ConnectionHandle connection, bool arrivedOverTcp, std::string text, Message* message,
        IReportInterface* responder);
    MessageSignalData(const MessageSignalData&) = delete;
    MessageSignalData& operator=(const MessageSignalData&) = delete;

    ConnectionHandle GetConnection() const { return m_connection; }
    bool IsTcp() const { return m_arrivedOverTcp; }
    Message* GetMessage() const { return m_message.get(); }
    // Deletes the message held before.
    void SetMessage(Message* message) { m_message.reset(message); }
    const std::string& GetText() const { return m_text; }

    // The override when a forwarding service set one.
    IReportInterface* GetResponder() const { return m_override != nullptr ? m_override : m_responder; }
    void SetResponderOverride(IReportInterface* provider) { m_override = provider; }
    void ClearResponderOverride() { m_override = nullptr; }

    void SetTextBlockSize(std::uint64_t size) { m_textBlockSize = size; }
    std::uint64_t GetTextBlockSize() const { return m_textBlockSize; }
    void SetBinaryBlockSize(std::uint64_t size) { m_binaryBlockSize = size; }
    std::uint64_t GetBinaryBlockSize() const { return m_binaryBlockSize; }
    void SetBinaryData(const std::vector<std::uint8_t>* data) { m_binaryData = data; }
    const std::vector<std::uint8_t>* GetBinaryData() const { return m_binaryData; }

    // Records made so far in the process: a reader compares two values to see
    // whether a newer message has arrived.
    static std::uint64_t GetSerial();

private:
    ConnectionHandle m_connection;
    bool m_arrivedOverTcp;
    std::unique_ptr<Message> m_message;
    std::string m_text;
    const std::vector<std::uint8_t>* m_binaryData = nullptr;
    IReportInterface* m_responder;
    IReportInterface* m_override = nullptr;
    std::uint64_t m_textBlockSize = 0;
    std::uint64_t m_binaryBlockSize = 0;
};

} // namespace Vexlink3
