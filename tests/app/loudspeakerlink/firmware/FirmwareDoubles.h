#pragma once

#include "loudspeakerlink/firmware/NoFirmwareSpeakers.h"

namespace QuillonAppTest {

// A loudspeaker system without loudspeakers: records the version shown.
class EmptyFirmwareSpeakers : public Vorp::NoFirmwareSpeakers
{
public:
    void setCldVersion(const QString& version) override { cldVersion = version; }

    QString cldVersion;
};

// An application object with no loudspeaker connected.
using OfflineFirmwareLink = Vorp::OfflineFirmwareLink;

} // namespace QuillonAppTest
