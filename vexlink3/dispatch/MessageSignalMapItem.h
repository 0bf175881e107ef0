#pragma once

#include "dispatch/MessageSignalData.h"
#include "signals/Signal.h"
#include "wire/Messages.h"

#include <string>

namespace Vexlink3 {

// One name of a message map: its signal, the creator of its class and an
// optional observer of its replies. Pointers are borrowed.
struct MessageSignalMapItem
{
    MessageSignalMapItem() = default;
    // Stores the name in lower case.
    MessageSignalMapItem(const std::string& name, Signal<MessageSignalData>* signal, MessageCreator creator,
        ISignalObserver<MessageSignalData>* replyObserver = nullptr);

    std::string name;
    Signal<MessageSignalData>* signal = nullptr;
    MessageCreator creator = nullptr;
    ISignalObserver<MessageSignalData>* replyObserver = nullptr;
};

} // namespace Vexlink3
