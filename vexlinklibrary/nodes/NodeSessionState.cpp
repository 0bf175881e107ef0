/*
 * Moves a node's session between Closed, WaitForHello and Started as connections, Hellos, Goodbyes
 * and keep-alive failures come in. Each handler gets the node as a delegate, changes its state
 * first where a change is due, and then asks it to send, deliver or close. The base class holds
 * the defaults, mostly empty, so a state overrides just what it treats differently. Started alone
 * stamps outgoing messages with the peer's session number and compares incoming numbers with the
 * node's own.
 */
#include "nodes/NodeSessionState.h"

#include "message/MessageHeader.h"
#include "message/MessageId.h"
#include "message/VexlinkMessage.h"

namespace vexlinklibrary {

namespace {
// The opening of a session: our DiscoInfo, then a Hello query.
void announceSession(NodeSessionStateDelegate& node)
{
    node.sendDiscoInfo(true);
    node.sendHello(false);
}

bool carriesSessionNumber(const ByteBuffer& bytes)
{
    return MessageHeader(bytes).hasSessionNumber();
}
} // namespace

void NodeSessionState::connected(NodeSessionStateDelegate&) const { }
void NodeSessionState::closeRequested(NodeSessionStateDelegate&) const { }
void NodeSessionState::keepAliveFailed(NodeSessionStateDelegate&) const { }
void NodeSessionState::helloReceived(NodeSessionStateDelegate&, const ByteBuffer&) const { }

// Default for Closed and WaitForHello: the node closes without a state change. Started overrides
// this to enter Closed first.
void NodeSessionState::goodbyeReceived(NodeSessionStateDelegate& node) const
{
    node.close();
}

void NodeSessionState::messageReceived(NodeSessionStateDelegate&, const ByteBuffer&) const { }

// Default for Closed and WaitForHello: the message goes out as it is, without a session number.
void NodeSessionState::send(NodeSessionStateDelegate& node, VexlinkMessage& message) const
{
    node.transmit(message);
}

void NodeSessionState::changeState(NodeSessionStateDelegate& node, const NodeSessionState& state)
{
    node.changeState(state, false);
}

const NodeSessionStateClosed& NodeSessionStateClosed::instance()
{
    static const NodeSessionStateClosed state;
    return state;
}

void NodeSessionStateClosed::connected(NodeSessionStateDelegate& node) const
{
    // The state changes before anything is sent, so a Hello that comes back is handled by
    // WaitForHello and not by Closed.
    changeState(node, NodeSessionStateWaitForHello::instance());
    announceSession(node);
}

void NodeSessionStateClosed::closeRequested(NodeSessionStateDelegate& node) const
{
    node.sendGoodbye();
}

// The peer opened the session: its Hello is taken first, then answered with an information Hello,
// and no further Hello is needed to be Started.
void NodeSessionStateClosed::helloReceived(NodeSessionStateDelegate& node, const ByteBuffer& bytes) const
{
    changeState(node, NodeSessionStateStarted::instance());
    node.takeHello(bytes);
    node.sendHello(true);
    node.sendDiscoInfo(true);
}

void NodeSessionStateClosed::messageReceived(NodeSessionStateDelegate& node, const ByteBuffer& bytes) const
{
    // Without a session there is no number to compare with, so carrying one at all is enough to
    // discard the message.
    if (carriesSessionNumber(bytes))
        node.messageDiscarded();
    else
        node.deliver(bytes);
}

const NodeSessionStateWaitForHello& NodeSessionStateWaitForHello::instance()
{
    static const NodeSessionStateWaitForHello state;
    return state;
}

void NodeSessionStateWaitForHello::connected(NodeSessionStateDelegate& node) const
{
    announceSession(node);
}

void NodeSessionStateWaitForHello::closeRequested(NodeSessionStateDelegate& node) const
{
    changeState(node, NodeSessionStateClosed::instance());
    node.sendGoodbye();
}

// Unlike closeRequested(), this sends no Goodbye.
void NodeSessionStateWaitForHello::keepAliveFailed(NodeSessionStateDelegate& node) const
{
    changeState(node, NodeSessionStateClosed::instance());
}

void NodeSessionStateWaitForHello::helloReceived(NodeSessionStateDelegate& node, const ByteBuffer& bytes) const
{
    changeState(node, NodeSessionStateStarted::instance());
    node.takeHello(bytes);
    // An information Hello answers the query sent by announceSession(). A query means the peer is
    // opening too, so it gets our answer instead.
    if (MessageHeader(bytes).isInformation())
        node.helloAnswered();
    else
        node.sendHello(true);
    node.sendDiscoInfo(true);
}

void NodeSessionStateWaitForHello::messageReceived(NodeSessionStateDelegate& node, const ByteBuffer& bytes) const
{
    NodeSessionStateClosed::instance().messageReceived(node, bytes);
}

const NodeSessionStateStarted& NodeSessionStateStarted::instance()
{
    static const NodeSessionStateStarted state;
    return state;
}

void NodeSessionStateStarted::connected(NodeSessionStateDelegate& node) const
{
    changeState(node, NodeSessionStateWaitForHello::instance());
    announceSession(node);
}

void NodeSessionStateStarted::closeRequested(NodeSessionStateDelegate& node) const
{
    changeState(node, NodeSessionStateClosed::instance());
    // The node hears of the ending after the state is Closed but before the Goodbye goes out.
    node.sessionEnding();
    node.sendGoodbye();
}

void NodeSessionStateStarted::keepAliveFailed(NodeSessionStateDelegate& node) const
{
    changeState(node, NodeSessionStateClosed::instance());
}

void NodeSessionStateStarted::helloReceived(NodeSessionStateDelegate& node, const ByteBuffer& bytes) const
{
    node.takeHello(bytes);
    node.helloAnswered();
}

void NodeSessionStateStarted::goodbyeReceived(NodeSessionStateDelegate& node) const
{
    changeState(node, NodeSessionStateClosed::instance());
    node.close();
}

void NodeSessionStateStarted::messageReceived(NodeSessionStateDelegate& node, const ByteBuffer& bytes) const
{
    const MessageHeader header(bytes);
    // With own number 500, messages carrying 500 or no number are delivered; one carrying 501 is
    // discarded and answered with a Goodbye, and the state stays Started.
    if (!header.hasSessionNumber() || node.isOwnSessionNumber(header.sessionNumber())) {
        node.deliver(bytes);
        return;
    }
    node.messageDiscarded();
    node.sendGoodbye();
}

void NodeSessionStateStarted::send(NodeSessionStateDelegate& node, VexlinkMessage& message) const
{
    message.setSessionNumber(node.peerSessionNumber());
    // The flags are added with OR, so those the caller set are kept.
    message.setFlags(message.flags() | flagConnection | flagSession);
    node.transmit(message);
}

} // namespace vexlinklibrary
