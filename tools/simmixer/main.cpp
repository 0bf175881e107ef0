// Runs a simulated mixer, or the answer of a mixer to discovery, until
// interrupted (Ctrl-C); --help lists the options. Start it inside the network
// sandbox, never on a real LAN: either refuses to start outside it.
//
// The mixer runs the effects of its model and sends their types right after
// its model line; --fx-types-delay sends them MS later (still before the
// preset lists the application asks for), --fx-types-after-lists only once it
// has answered the effects' preset lists; --fx-types 1,2,3,0 runs other
// effects in its slots than its model's; --holding FILE starts it holding the
// values of FILE's "SETD^path^value" lines (a mixer set up on its own, or
// one that kept other values through a power cut). The responder's probes on loopback
// are never sent, so it belongs on a LAN host of the sandbox:
//
//   scripts/netns-run --lan 1 ip netns exec host1 build/release/tools/simmixer/quillon-simmixer --responder
#include "MixerDiscoveryResponder.h"
#include "SimulatedMixer.h"

#include "QuillonResources.h"
#include "mixerlink/MixerConnect.h"
#include "mixerlink/MixerSimulation.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>

#include <cstdlib>
#include <iostream>
#include <optional>

#include <sys/stat.h>

namespace {

const char* const usage
    = "Usage: quillon-simmixer [--port 80] [--model wm16] [--report-back] [--listen 127.0.0.1]\n"
      "                        [--lanbus-device INPUT:ID]... [--lanbus-outputs FOLDER]\n"
      "                        [--fx-types-delay MS | --fx-types-after-lists] [--fx-types T,T,T,T]\n"
      "                        [--holding FILE]\n"
      "       quillon-simmixer --responder [--port 8088] [--model wm16] [--json TEXT]\n"
      "Runs a simulated mixer, or its answer to discovery, until interrupted. The mixer listens on\n"
      "127.0.0.1 unless --listen names another address of its host; the responder answers on every\n"
      "address of its host, so it belongs on a LAN host of the sandbox. --lanbus-device puts a LanBus\n"
      "microphone on an input (0-based); --lanbus-outputs writes each LanBus announcement to\n"
      "FOLDER/<bus>, where quillon-simmodel --lanbus-xlr1 FOLDER/<bus> hears it. --fx-types gives the\n"
      "effect of each slot from 0 on (0 reverb, 1 delay, 2 chorus, 3 room). --holding starts it with the\n"
      "values of FILE's SETD^path^value (or SETS) lines, which it reports as its own.\n"
      "Start it inside the network sandbox (scripts/netns-run), never on a real LAN.\n";

// The sandbox of scripts/netns-run leaves its namespace's inode in
// QUILLON_NETNS; its LAN hosts are the namespaces named under /run/netns, a
// folder the sandbox mounts for itself.
bool insideSandbox()
{
    const char* sandbox = std::getenv("QUILLON_NETNS");
    struct stat own;
    if (!sandbox || stat("/proc/self/ns/net", &own) != 0)
        return false;
    if (std::to_string(own.st_ino) == sandbox)
        return true;
    const QFileInfoList hosts = QDir(QStringLiteral("/run/netns")).entryInfoList(QDir::Files | QDir::System);
    return std::any_of(hosts.begin(), hosts.end(), [&](const QFileInfo& host) {
        struct stat status;
        return stat(QFile::encodeName(host.filePath()).constData(), &status) == 0 && status.st_ino == own.st_ino
            && status.st_dev == own.st_dev;
    });
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    Vorp::initResources();
    bool responder = false, reportBack = false;
    QByteArray model = "wm16", json;
    int port = -1;
    QHostAddress listenAddress(QHostAddress::LocalHost);
    QHash<int, QByteArray> lanBusDevices;
    QString lanBusOutputs;
    auto fxTypesSent = SimMixer::SimulatedMixer::FxTypesSent::WithOpening;
    int fxTypesDelayMs = 0;
    std::optional<QList<int>> fxTypes;
    QString holding;
    const QStringList arguments = application.arguments();
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& option = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        if (option == QLatin1String("--help")) {
            std::cout << usage;
            return 0;
        } else if (option == QLatin1String("--responder"))
            responder = true;
        else if (option == QLatin1String("--report-back"))
            reportBack = true;
        else if (option == QLatin1String("--port") && hasValue)
            port = arguments[++i].toInt();
        else if (option == QLatin1String("--model") && hasValue)
            model = arguments[++i].toUtf8();
        else if (option == QLatin1String("--listen") && hasValue) {
            if (!listenAddress.setAddress(arguments[++i])
                || listenAddress.protocol() != QAbstractSocket::IPv4Protocol) {
                std::cerr << "not an IPv4 address: " << arguments[i].toStdString() << "\n";
                return 2;
            }
        } else if (option == QLatin1String("--lanbus-device") && hasValue) {
            const QByteArray device = arguments[++i].toUtf8();
            bool isInput = false;
            const int input = device.left(device.indexOf(':')).toInt(&isInput);
            const QByteArray id = device.mid(device.indexOf(':') + 1);
            // The id goes into a line of its own.
            if (!isInput || input < 0 || !device.contains(':') || id.isEmpty() || id.contains('^') || id.contains('\n')
                || id.contains('\r')) {
                std::cerr << "not INPUT:ID: " << device.constData() << "\n";
                return 2;
            }
            lanBusDevices.insert(input, id);
        } else if (option == QLatin1String("--lanbus-outputs") && hasValue)
            lanBusOutputs = arguments[++i];
        else if (option == QLatin1String("--fx-types-delay") && hasValue) {
            bool isNumber = false;
            fxTypesDelayMs = arguments[++i].toInt(&isNumber);
            if (!isNumber || fxTypesDelayMs < 0) {
                std::cerr << "not a delay in ms: " << arguments[i].toStdString() << "\n";
                return 2;
            }
        } else if (option == QLatin1String("--fx-types") && hasValue) {
            fxTypes = QList<int>();
            for (const QString& type : arguments[++i].split(QLatin1Char(','))) {
                bool isNumber = false;
                const int value = type.toInt(&isNumber);
                if (!isNumber || value < 0 || value > 3 || fxTypes->size() == 4) {
                    std::cerr << "not up to four effect types 0-3: " << arguments[i].toStdString() << "\n";
                    return 2;
                }
                fxTypes->append(value);
            }
        } else if (option == QLatin1String("--fx-types-after-lists"))
            fxTypesSent = SimMixer::SimulatedMixer::FxTypesSent::AfterPresetLists;
        else if (option == QLatin1String("--holding") && hasValue)
            holding = arguments[++i];
        else if (option == QLatin1String("--json") && hasValue)
            json = arguments[++i].toUtf8();
        else {
            std::cerr << "unknown option " << option.toStdString() << "\n" << usage;
            return 2;
        }
    }
    if (!insideSandbox()) {
        std::cerr << "run it through scripts/netns-run: it must not reach a real network\n";
        return 2;
    }
    if (port < 0)
        port = responder ? 8088 : 80;
    if (port == 0 || port > 0xFFFF) {
        std::cerr << "bad port\n";
        return 2;
    }
    if (responder) {
        if (json.isEmpty())
            json = "{\"model\":\"" + model + "\",\"serial\":\"SIM1\"}";
        SimMixer::MixerDiscoveryResponder answer(json);
        if (!answer.bind(static_cast<quint16>(port))) {
            std::cerr << "could not bind UDP port " << port << "\n";
            return 1;
        }
        std::cout << "mixer discovery responder on UDP port " << port << std::endl;
        return application.exec();
    }
    SimMixer::SimulatedMixer mixer;
    mixer.setModelWord(model);
    mixer.setReportBack(reportBack);
    mixer.setFxTypes(fxTypes.value_or(
        Vorp::MixerSimulation::model(Vorp::MixerConnect::simulateTypeForModel(QString::fromUtf8(model))).fxTypes));
    mixer.setFxTypesSent(fxTypesSent, fxTypesDelayMs);
    for (auto device = lanBusDevices.cbegin(); device != lanBusDevices.cend(); ++device)
        mixer.setLanBusDevice(device.key(), device.value());
    mixer.setLanBusOutputs(lanBusOutputs);
    if (!holding.isEmpty()) {
        QFile values(holding);
        if (!values.open(QIODevice::ReadOnly)) {
            std::cerr << "cannot read " << holding.toStdString() << "\n";
            return 2;
        }
        for (const QByteArray& line : values.readAll().split('\n')) {
            const QList<QByteArray> fields = line.trimmed().split('^');
            if (fields.size() == 3 && (fields[0] == "SETD" || fields[0] == "SETS") && !fields[1].isEmpty())
                mixer.setParameter(fields[0], fields[1], fields[2]);
        }
    }
    const std::string where = listenAddress.toString().toStdString() + ":" + std::to_string(port);
    if (!mixer.listen(listenAddress, static_cast<quint16>(port))) {
        std::cerr << "could not listen on " << where << "\n";
        return 1;
    }
    std::cout << "simulated " << model.constData() << " mixer on " << where << std::endl;
    return application.exec();
}
