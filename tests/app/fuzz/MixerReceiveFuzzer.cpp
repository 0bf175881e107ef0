// Bytes from a mixer: cut into lines by the receive buffer in pieces of the
// first byte's length, each line applied by the line dispatcher to a wm24
// mixer's models (meter frames among them).
#include "QtFuzzApplication.h"

#include "core/SystemFileWriter.h"
#include "mixer/MixerLineDispatcher.h"
#include "mixer/MixerModel.h"
#include "mixerlink/MixerReceiveBuffer.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QuillonFuzz::ensureApplication();
    static Vorp::MixerModel* model = [] {
        // An owner shut at once: what the lines change is never written.
        auto* files = new Vorp::SystemFileWriter;
        files->quitSave();
        auto* made = new Vorp::MixerModel(*files);
        made->setWmModelString(QStringLiteral("wm24"));
        return made;
    }();
    if (size == 0)
        return 0;
    const int piece = data[0] == 0 ? 1 : data[0];
    Vorp::MixerReceiveBuffer buffer;
    QByteArray line;
    for (std::size_t at = 1; at < size; at += static_cast<std::size_t>(piece)) {
        const std::size_t length = std::min<std::size_t>(static_cast<std::size_t>(piece), size - at);
        buffer.append(QByteArray(reinterpret_cast<const char*>(data + at), static_cast<int>(length)), 1024 * 1024);
        while (buffer.takeLine(line))
            model->dispatcher()->dispatchLine(line);
    }
    // Queued work of the models (their timers do not run here).
    QCoreApplication::processEvents();
    return 0;
}
