#pragma once

#include "loudspeakerlink/SpeakerDirectory.h"

namespace Vorp {

class SpeakersModeModel;

// The live link's view of the loudspeaker system model: discovered nodes
// become found loudspeakers or re-bind matched venue ones, lost nodes are
// handed to intake, all by key.
class SpeakerDirectoryLink : public Vexlink3::SpeakerDirectory
{
public:
    explicit SpeakerDirectoryLink(SpeakersModeModel& model)
        : m_model(model)
    { }

    WaypostInformation* waypostInformation() override;
    bool isFound(const QUuid& key) override;
    std::optional<QString> matchedName(const QUuid& key) override;
    void refound(const QUuid& key, TQ2::Device* device, const NodeFacts& facts) override;
    int countOfModel(const QString& modelName) override;
    void addFound(TQ2::Device* device, const QString& modelName, const QUuid& key, const NodeFacts& facts) override;
    void lost(const QUuid& key) override;
    bool holdsDevice(const TQ2::Device* device) override;

private:
    SpeakersModeModel& m_model;
};

} // namespace Vorp
