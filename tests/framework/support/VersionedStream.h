#pragma once

#include "values/VexMemoryStream.h"

namespace FrameworkTest {

// A memory stream that reports a chosen stream version, as data written by
// an earlier framework does.
class VersionedStream : public TQ2::VexMemoryStream
{
public:
    explicit VersionedStream(int version)
        : m_version(version)
    { }
    int getProperty(int key) override { return key == 0 ? m_version : VexMemoryStream::getProperty(key); }

private:
    int m_version;
};

} // namespace FrameworkTest
