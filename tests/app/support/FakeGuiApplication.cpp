/*
 * Passes the host name, as a std::string, and the version to the base class.
 */
#include "FakeGuiApplication.h"

#include <QtCore/QString>
#include <QtCore/QSysInfo>

namespace QuillonAppTest {

FakeGuiApplication::FakeGuiApplication()
    : FakeApplicationInterfaces(QSysInfo::machineHostName().toStdString(), "1.1.3")
{ }

} // namespace QuillonAppTest
