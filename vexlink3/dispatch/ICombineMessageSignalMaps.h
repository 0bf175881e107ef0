#pragma once

#include "dispatch/MessageSignalMapItem.h"

namespace Vexlink3 {

class IRawTextSink;
class IRawBinarySink;
class IBatchSignals;

// The library owner's combined map, which every service fills at start-up.
class ICombineMessageSignalMaps
{
public:
    // The first registration of a name with a signal wins; true when this
    // one took.
    virtual bool AddItem(const MessageSignalMapItem& item) = 0;
    virtual void RemoveItem(const std::string& name) = 0;
    virtual void SetRawTextSink(IRawTextSink* sink) = 0;
    virtual void SetRawBinarySink(IRawBinarySink* sink) = 0;
    virtual void SetReplyObserver(const std::string& name, ISignalObserver<MessageSignalData>* observer) = 0;
    virtual IBatchSignals* GetBatchSignals() = 0;

protected:
    ~ICombineMessageSignalMaps() = default;
};

// Hands every entry of the implementer's map to the combiner, in map order.
class IGiveMessageMapToMessageReceiver
{
public:
    virtual void GiveMessageMap(ICombineMessageSignalMaps& combiner) = 0;

protected:
    ~IGiveMessageMapToMessageReceiver() = default;
};

// The library owner's combiner, or null while there is no owner.
class IMessageMapLocator
{
public:
    virtual ICombineMessageSignalMaps* GetMessageMap() = 0;

protected:
    ~IMessageMapLocator() = default;
};

} // namespace Vexlink3
