// Meter frames applied to the mixer's real models against the bare signals
// they announce, in the same run: 1,000 full Wm24 "VU2^" frames (20 inputs,
// the player, 4 effect returns, 8 aux, the master, the line input) decoded
// and applied, one no-op receiver on each meter signal, against emitting as
// many bare signals to a no-op slot as the apply emits.
#include "SimulatedMixer.h"
#include "core/SystemFileWriter.h"

#include "mixer/AuxMasterModel.h"
#include "mixer/CompressorModel.h"
#include "mixer/GlobalFXModel.h"
#include "mixer/LineInChannel.h"
#include "mixer/MasterAux.h"
#include "mixer/MasterChModel.h"
#include "mixer/MediaPlayer.h"
#include "mixer/MixerLineDispatcher.h"
#include "mixer/MixerModel.h"

#include <QtCore/QMetaMethod>

#include <benchmark/benchmark.h>

using namespace Vorp;

namespace {

// Counts what it receives; a slot without arguments takes any signal.
class NoOpReceiver : public QObject
{
    Q_OBJECT

public:
    long received = 0;

public slots:
    void take() { ++received; }
};

class BareSender : public QObject
{
    Q_OBJECT

signals:
    void vuLevelChanged(double value);
};

QList<QByteArray> meterLines()
{
    QList<QByteArray> lines;
    for (int f = 0; f < 1000; ++f)
        lines.append("VU2^" + SimMixer::SimulatedMixer::wm24MeterFrame(f).toBase64());
    return lines;
}

bool isMeterSignal(const QMetaMethod& method)
{
    const QByteArray name = method.name();
    return name.startsWith("vu") || name.startsWith("auxSendVu")
        || (name.startsWith("dyn") && name.endsWith("MeterChanged")) || name == "gatedChanged";
}

// One receiver on every meter signal of the object.
void receiveMeters(QObject* object, NoOpReceiver& receiver)
{
    const QMetaObject* meta = object->metaObject();
    const QMetaMethod take = receiver.metaObject()->method(receiver.metaObject()->indexOfSlot("take()"));
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.methodType() == QMetaMethod::Signal && isMeterSignal(method))
            QObject::connect(object, method, &receiver, take);
    }
}

// The models of a Wm24 mixer with their meter receivers.
struct MeterModels
{
    MeterModels()
    {
        model.setWmModelString(QStringLiteral("wm24"));
        for (int i = 0; i < 24; ++i) {
            receiveMeters(model.channelModelAt(i), receiver);
            receiveMeters(model.channelModelAt(i)->dynModel(), receiver);
        }
        for (QObject* object :
            std::initializer_list<QObject*> { model.lineInChannel(), model.lineInChannel()->dynModel(),
                model.masterChModel(), model.masterChModel()->compModel(), &player })
            receiveMeters(object, receiver);
        for (int k = 0; k < MasterAux::stripCount; ++k)
            receiveMeters(auxes.auxChannelAt(k), receiver);
    }

    Vorp::SystemFileWriter modelFiles;
    MixerModel model { modelFiles };
    MasterAux auxes { &model, nullptr };
    MediaPlayer player;
    NoOpReceiver receiver;
};

// The signals one pass over the frames emits to the receivers.
long emitsPerPass(const QList<QByteArray>& lines)
{
    MeterModels models;
    for (const QByteArray& line : lines)
        models.model.dispatcher()->dispatchLine(line);
    models.receiver.received = 0;
    for (const QByteArray& line : lines)
        models.model.dispatcher()->dispatchLine(line);
    return models.receiver.received;
}

void BM_MeterFrames_Apply(benchmark::State& state)
{
    const QList<QByteArray> lines = meterLines();
    MeterModels models;
    for (auto _ : state) {
        for (const QByteArray& line : lines)
            models.model.dispatcher()->dispatchLine(line);
    }
    state.counters["emits"] = static_cast<double>(models.receiver.received) / state.iterations();
    state.SetItemsProcessed(state.iterations() * lines.size());
}
BENCHMARK(BM_MeterFrames_Apply)->Unit(benchmark::kMicrosecond);

void BM_MeterFrames_BareSignalsBaseline(benchmark::State& state)
{
    const long emits = emitsPerPass(meterLines());
    BareSender sender;
    NoOpReceiver receiver;
    // Connected as the models' receivers are.
    receiveMeters(&sender, receiver);
    double value = 0;
    for (auto _ : state) {
        for (long i = 0; i < emits; ++i)
            emit sender.vuLevelChanged(value += 0.001);
    }
    state.counters["emits"] = static_cast<double>(emits);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_MeterFrames_BareSignalsBaseline)->Unit(benchmark::kMicrosecond);

} // namespace

#include "MixerMetersBenchmark.moc"
