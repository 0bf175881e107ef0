#pragma once

#include "core/ProtocolLibrary.h"

#include "vexlink3/support/FakeApplication.h"

namespace QuillonAppTest {

// The application object as the protocol library sees it, for tests that run
// without the real one: its identity (this computer's host name, the
// application's version "1.1.3"), its message map and its interface keys.
// The test main's application object stays the Qt side.
class FakeGuiApplication : public Vexlink3Test::FakeApplicationInterfaces
{
public:
    FakeGuiApplication();
};

} // namespace QuillonAppTest
