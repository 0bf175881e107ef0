#pragma once

// The baseline of restoring a loudspeaker file: parsing it and making the
// devices of its loudspeakers' models, which no restore can avoid.
#include "loudspeakerlink/WaypostInformation.h"

#include "objects/Device.h"

#include <QtCore/QFile>
#include <QtCore/QJsonDocument>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace QuillonBench {

inline void parseAndMakeDevices(benchmark::State& state, Vorp::WaypostInformation& information, const QString& path,
    const std::vector<std::string>& models)
{
    std::vector<std::unique_ptr<TQ2::Device>> devices;
    for (auto _ : state) {
        QFile file(path);
        file.open(QIODevice::ReadOnly | QIODevice::Text);
        benchmark::DoNotOptimize(QJsonDocument::fromJson(file.readAll()));
        for (const std::string& model : models)
            devices.emplace_back(information.createDevice("", model));
        state.PauseTiming();
        for (const std::unique_ptr<TQ2::Device>& device : devices)
            information.removeDevice(device.get());
        devices.clear();
        state.ResumeTiming();
    }
}

} // namespace QuillonBench
