/*
 * Declares the session states of a node and the delegate interface through which they act on it.
 * The node passes itself to the current state's handler, and the handler calls back to change
 * state, send or deliver. Because the states keep no data, one const object of each class can
 * serve all nodes, and whatever belongs to a single session has to live in the delegate.
 */
#pragma once

#include "codec/ByteBuffer.h"

#include <cstdint>

namespace vexlinklibrary {

// Forward declarations are enough here, as both types are used only by reference.
class VexlinkMessage;
class NodeSessionState;

// What a session state may do to its node.
class NodeSessionStateDelegate
{
public:
    virtual void changeState(const NodeSessionState& state, bool trace) = 0;
    // For sendHello() and sendDiscoInfo(), true sends information and false a query; a Hello query
    // is answered with sendHello(true).
    virtual void sendHello(bool information) = 0;
    virtual void sendGoodbye() = 0;
    virtual void sendDiscoInfo(bool information) = 0;
    virtual void messageDiscarded() = 0;
    virtual void transmit(VexlinkMessage& message) = 0;
    // Incoming messages are checked against our own number, while outgoing ones carry the number
    // from peerSessionNumber(). The two must not be swapped.
    virtual bool isOwnSessionNumber(std::uint16_t number) const = 0;
    virtual void takeHello(const ByteBuffer& bytes) = 0;
    virtual std::uint16_t peerSessionNumber() const = 0;
    virtual void deliver(const ByteBuffer& bytes) = 0;
    virtual void close() = 0;
    virtual void helloAnswered() = 0;
    virtual void sessionEnding() = 0;

protected:
    // Protected and not virtual: a node cannot be deleted through this interface, so states never
    // own it.
    ~NodeSessionStateDelegate() = default;
};

// A session state: stateless, one process-wide instance each, acting on the
// node it is given.
class NodeSessionState
{
public:
    virtual void connected(NodeSessionStateDelegate& node) const;
    virtual void closeRequested(NodeSessionStateDelegate& node) const;
    virtual void keepAliveFailed(NodeSessionStateDelegate& node) const;
    virtual void helloReceived(NodeSessionStateDelegate& node, const ByteBuffer& bytes) const;
    virtual void goodbyeReceived(NodeSessionStateDelegate& node) const;
    virtual void messageReceived(NodeSessionStateDelegate& node, const ByteBuffer& bytes) const;
    virtual void send(NodeSessionStateDelegate& node, VexlinkMessage& message) const;
    virtual const char* name() const = 0;

protected:
    // Protected for the same reason: the states are static objects and must not be deleted through
    // a base pointer.
    ~NodeSessionState() = default;
    static void changeState(NodeSessionStateDelegate& node, const NodeSessionState& state);
};

// Keeps the defaults for keepAliveFailed(), goodbyeReceived() and send(), so a failed keep-alive
// does nothing here.
class NodeSessionStateClosed : public NodeSessionState
{
public:
    static const NodeSessionStateClosed& instance();
    void connected(NodeSessionStateDelegate& node) const override;
    void closeRequested(NodeSessionStateDelegate& node) const override;
    void helloReceived(NodeSessionStateDelegate& node, const ByteBuffer& bytes) const override;
    void messageReceived(NodeSessionStateDelegate& node, const ByteBuffer& bytes) const override;
    const char* name() const override { return "Closed"; }
};

// Our Hello query is out and the peer's Hello has not come yet. Messages are filtered as in
// Closed, and a Goodbye closes the node without leaving this state.
class NodeSessionStateWaitForHello : public NodeSessionState
{
public:
    static const NodeSessionStateWaitForHello& instance();
    void connected(NodeSessionStateDelegate& node) const override;
    void closeRequested(NodeSessionStateDelegate& node) const override;
    void keepAliveFailed(NodeSessionStateDelegate& node) const override;
    void helloReceived(NodeSessionStateDelegate& node, const ByteBuffer& bytes) const override;
    void messageReceived(NodeSessionStateDelegate& node, const ByteBuffer& bytes) const override;
    const char* name() const override { return "WaitForHello"; }
};

// Both sides know each other's session. This state overrides every handler of the base class.
class NodeSessionStateStarted : public NodeSessionState
{
public:
    static const NodeSessionStateStarted& instance();
    void connected(NodeSessionStateDelegate& node) const override;
    void closeRequested(NodeSessionStateDelegate& node) const override;
    void keepAliveFailed(NodeSessionStateDelegate& node) const override;
    void helloReceived(NodeSessionStateDelegate& node, const ByteBuffer& bytes) const override;
    void goodbyeReceived(NodeSessionStateDelegate& node) const override;
    void messageReceived(NodeSessionStateDelegate& node, const ByteBuffer& bytes) const override;
    void send(NodeSessionStateDelegate& node, VexlinkMessage& message) const override;
    const char* name() const override { return "Started"; }
};

} // namespace vexlinklibrary
