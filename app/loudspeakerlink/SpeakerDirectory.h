#pragma once

#include <QtCore/QString>
#include <QtCore/QUuid>

#include <optional>

namespace TQ2 {
class Device;
}

namespace Vorp {
class WaypostInformation;
}

namespace Vexlink3 {

// What the user-interface side of the link needs of the loudspeaker system
// model when a loudspeaker appears or goes: the found and venue lists by
// key. The loudspeaker system model provides it; tests record the calls.
class SpeakerDirectory
{
public:
    // From the node's discovery answer.
    struct NodeFacts
    {
        QString ip;
        QString firmwareVersion;
        QString mac;
    };

    virtual ~SpeakerDirectory() = default;

    // Lays the loudspeakers' designs onto devices; may be null.
    virtual Vorp::WaypostInformation* waypostInformation() = 0;
    // Whether the found list holds a loudspeaker with this key.
    virtual bool isFound(const QUuid& key) = 0;
    // The name of the venue loudspeaker with this key when it was matched
    // before; nothing otherwise.
    virtual std::optional<QString> matchedName(const QUuid& key) = 0;
    // Binds that venue loudspeaker to its rediscovered device and stores the
    // node's facts on it.
    virtual void refound(const QUuid& key, TQ2::Device* device, const NodeFacts& facts) = 0;
    // The number of found loudspeakers of this model.
    virtual int countOfModel(const QString& modelName) = 0;
    // Creates, binds and lists a newly found loudspeaker with the node's facts.
    virtual void addFound(TQ2::Device* device, const QString& modelName, const QUuid& key, const NodeFacts& facts) = 0;
    // The found loudspeaker with this key lost its connection; nothing when
    // there is none.
    virtual void lost(const QUuid& key) = 0;
    // Whether a loudspeaker is still bound to the device (a placed one keeps
    // the device of its node while the node is away).
    virtual bool holdsDevice(const TQ2::Device* device) = 0;
};

} // namespace Vexlink3
