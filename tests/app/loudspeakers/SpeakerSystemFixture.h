#pragma once

#include "../loudspeakerlink/LoudspeakerFixture.h"
#include "core/QmlEnums.h"
#include "loudspeakers/GroupModel.h"
#include "loudspeakers/SpeakerListModel.h"
#include "loudspeakers/SpeakerModel.h"
#include "loudspeakers/SpeakersModeModel.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>

#include <string>
#include <vector>

namespace QuillonAppTest {

// The loudspeaker system model with the real descriptions, proxies and
// equalisers, a recording facade for the loudspeakers it puts online, and
// helpers that make found, planned and placed loudspeakers.
class SpeakerSystemFixture : public LoudspeakerFixture
{
protected:
    using Speaker = Vorp::SpeakerModel;
    using Group = Vorp::GroupModel;

    Group* group(int type) { return speakers.groupOfType(type); }

    Speaker* product(Speaker::DeviceType type)
    {
        for (Speaker* entry : speakers.speakerProducts()->deviceList())
            if (entry->type() == type)
                return entry;
        return nullptr;
    }

    // A discovered loudspeaker of the product with a fresh key; online
    // gives it a connection on the recording facade.
    Speaker* found(const char* productClass, bool online = false, QUuid key = QUuid::createUuid())
    {
        TQ2::Device* device = createDevice(productClass);
        if (online)
            goOnline(device);
        return speakers.addFoundSpeaker(device, productClass, &key);
    }

    // A planned loudspeaker of the product placed at the end of the group.
    Speaker* planned(Speaker::DeviceType type, int groupType)
    {
        return speakers.newDesignModeSpeaker(product(type), group(groupType), -1);
    }

    // The calls of one method, and those whose first argument is path.
    std::vector<RecordedCall> callsOf(const std::string& method, const std::string& path = std::string()) const
    {
        std::vector<RecordedCall> found;
        for (const RecordedCall& call : commands.calls())
            if (call.method == method && (path.empty() || call.arguments.at(0).value_or("") == path))
                found.push_back(call);
        return found;
    }

    void clearCalls() { commands.takeCalls(); }

    static void deleteDisposed() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    static const char* const gainPath;
};

inline const char* const SpeakerSystemFixture::gainPath = "\\\\Node\\Output Gain\\SV\\Channel_1_Gain";

} // namespace QuillonAppTest
