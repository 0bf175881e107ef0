#pragma once

#include "MixerLinkFixture.h"

#include "core/SystemFileWriter.h"
#include "mixer/InstrumentCluster.h"
#include "mixer/MixerChModel.h"
#include "mixer/MixerModel.h"

#include <QtCore/QTemporaryDir>

#include <memory>

namespace MixerLinkTest {

// A root model whose own link (with its dispatcher as the sink) talks to the
// simulated mixer, with the instrument catalogue filled.
class RootModelLinkFixture : public MixerLinkFixture
{
protected:
    // Outlives the models, which write through it.
    Vorp::SystemFileWriter fileWriter;

    void SetUp() override;
    void TearDown() override;

    // The strips of that type, then the handshake with a mixer of that type.
    void connectTo(const QString& word);
    // What the mixer received since the last call; the marker's pan line,
    // on the strip at that row (by default the last input of the mixer
    // connected, which tests leave alone), closes it.
    QList<QByteArray> sent(int markerRow = -1);

    Vorp::MixerChModel* input(int row) const { return model->channelModelAt(row); }

    QTemporaryDir folder;
    Vorp::InstrumentCluster cluster;
    std::unique_ptr<Vorp::MixerModel> model;
    // An input every mixer has until one is connected.
    int markerInput = 7;
};

} // namespace MixerLinkTest
