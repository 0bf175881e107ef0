/*
 * Stands in for the directory the loudspeaker link talks to, so that tests can steer and watch it.
 * Questions are answered from public containers a test may fill beforehand, while refound,
 * addFound and lost each append a line to one list. Both finding calls also bind the key to its
 * device, which holdsDevice then searches.
 */
#pragma once

#include "loudspeakerlink/SpeakerDirectory.h"

#include "objects/Device.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace QuillonAppTest {

// The loudspeaker lists as the link's user-interface side sees them: every
// call recorded as a line, answers scripted by the test.
class RecordingDirectory : public Vexlink3::SpeakerDirectory
{
public:
    explicit RecordingDirectory(Vorp::WaypostInformation* information)
        : m_information(information)
    { }

    Vorp::WaypostInformation* waypostInformation() override { return m_information; }
    bool isFound(const QUuid& key) override { return found.count(key) != 0; }
    std::optional<QString> matchedName(const QUuid& key) override
    {
        const auto match = matched.find(key);
        return match != matched.end() ? std::optional<QString>(match->second) : std::nullopt;
    }
    void refound(const QUuid& key, TQ2::Device* device, const NodeFacts& facts) override
    {
        record("refound", key, device, facts);
    }
    int countOfModel(const QString& modelName) override
    {
        int count = 0;
        // Models are kept by key, so a loudspeaker added twice under one key still counts once.
        for (const auto& [key, model] : models)
            count += model == modelName ? 1 : 0;
        return count;
    }
    void addFound(TQ2::Device* device, const QString& modelName, const QUuid& key, const NodeFacts& facts) override
    {
        found.insert(key);
        models[key] = modelName;
        record("addFound " + modelName.toStdString(), key, device, facts);
    }
    // Clears neither the found set nor the model, so isFound and countOfModel still report a lost
    // key until the test changes those containers.
    void lost(const QUuid& key) override
    {
        calls.push_back("lost " + key.toString(QUuid::WithoutBraces).toStdString());
        if (!keepsDevices)
            devices.erase(key);
    }
    bool holdsDevice(const TQ2::Device* device) override
    {
        for (const auto& [key, held] : devices)
            if (held == device)
                return true;
        return false;
    }

    // Whether a lost loudspeaker stays bound to its device, as a placed one does.
    bool keepsDevices = true;
    std::set<QUuid> found;
    std::map<QUuid, QString> matched;
    std::map<QUuid, QString> models;
    std::map<QUuid, TQ2::Device*> devices;
    // "addFound KWD312 <key> <device name> <ip> <firmware> <mac>", "lost <key>" …
    std::vector<std::string> calls;

private:
    // Binds the key to the device, replacing an earlier binding, and then writes the line. The
    // device's name is read here, so the pointer must not be null.
    void record(const std::string& what, const QUuid& key, TQ2::Device* device, const NodeFacts& facts)
    {
        devices[key] = device;
        calls.push_back(what + " " + key.toString(QUuid::WithoutBraces).toStdString() + " " + device->getName() + " "
            + facts.ip.toStdString() + " " + facts.firmwareVersion.toStdString() + " " + facts.mac.toStdString());
    }

    Vorp::WaypostInformation* m_information;
};

} // namespace QuillonAppTest
