#pragma once

#include "MixerClock.h"

#include <QtNetwork/QNetworkAddressEntry>
#include <QtNetwork/QNetworkInterface>

#include <functional>
#include <memory>

namespace Vorp {

// A network interface as discovery sees it.
struct DiscoveryInterface
{
    QString name;
    int index = 0;
    bool isValid = true;
    QNetworkInterface::InterfaceFlags flags;
    QList<QNetworkAddressEntry> addressEntries;

    static QList<DiscoveryInterface> systemInterfaces();
};

// What mixer discovery can be tuned by.
struct MixerDiscoverySettings
{
    // The probe mixers answer ("hellowm-v1!").
    quint16 mixerProbePort = 8088;
    // The probe of the version-3 protocol ("disco^IP^classname").
    quint16 classProbePort = 3804;
    // The next cycle begins this long after the last mixer's answer, and at
    // most twice this long after the cycle began.
    int cycleMs = 5000;
    // Larger answers are not read.
    int answerLimit = 1024;
    // Mixers taken in one cycle; answers past it are ignored.
    int mixersPerCycle = 64;
    // Of those, mixers of one host (by its hardware address, the addresses
    // of its interface's aliases together), so that no host takes every place.
    int mixersPerHost = 4;
    std::function<QList<DiscoveryInterface>()> interfaces = &DiscoveryInterface::systemInterfaces;
    std::shared_ptr<MixerClock> clock = MixerClock::system();
};

} // namespace Vorp
