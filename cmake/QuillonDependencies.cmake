# Every dependency is a Debian package that scripts/setup-deps installs; a
# missing one stops the configuration with the package to install.

find_package(PkgConfig)
if(NOT PkgConfig_FOUND)
  message(FATAL_ERROR "pkg-config not found: install the Debian package 'pkg-config' (scripts/setup-deps)")
endif()

macro(quillon_require_pkg target module package)
  pkg_check_modules(${target} IMPORTED_TARGET ${module})
  if(NOT ${target}_FOUND)
    message(FATAL_ERROR "${module} not found: install the Debian package '${package}' (scripts/setup-deps)")
  endif()
endmacro()

find_package(Threads REQUIRED)

find_package(Boost 1.74 COMPONENTS thread system chrono date_time)
if(NOT Boost_FOUND)
  message(FATAL_ERROR "Boost 1.74 not found: install libboost-dev, libboost-thread-dev, libboost-system-dev, libboost-chrono-dev and libboost-date-time-dev (scripts/setup-deps)")
endif()

quillon_require_pkg(JSONCPP jsoncpp libjsoncpp-dev)

quillon_require_pkg(TINYXML tinyxml libtinyxml-dev)
quillon_require_pkg(LUA lua5.1 liblua5.1-0-dev)
quillon_require_pkg(LUABITOP lua5.1-bitop lua-bitop-dev)
# Xlib, for the application's watch over a lost display.
quillon_require_pkg(X11 x11 libx11-dev)

# Qt serves the framework's tests and the application in every build, the
# ThreadSanitizer one included (Qt itself is not instrumented).
find_package(Qt5 5.15 COMPONENTS Core DBus Gui Network Qml Quick QuickControls2 Widgets Xml Test)
if(NOT Qt5_FOUND)
  message(FATAL_ERROR "Qt 5.15 not found: install qtbase5-dev, qtdeclarative5-dev and qtquickcontrols2-5-dev (scripts/setup-deps)")
endif()
find_package(Qt5QuickCompiler)
if(NOT Qt5QuickCompiler_FOUND OR NOT EXISTS "${_qt5Core_install_prefix}/lib/qt5/bin/qmlcachegen")
  message(FATAL_ERROR "Qt's QML compiler not found: install qtdeclarative5-dev and qtdeclarative5-dev-tools (scripts/setup-deps)")
endif()
find_package(Qt5Svg 5.15)
if(NOT Qt5Svg_FOUND)
  message(FATAL_ERROR "Qt SVG not found: install the Debian package 'libqt5svg5-dev' (scripts/setup-deps)")
endif()
find_package(Qt5Keychain)
if(NOT Qt5Keychain_FOUND)
  message(FATAL_ERROR "QtKeychain not found: install the Debian package 'qtkeychain-qt5-dev' (scripts/setup-deps)")
endif()

if(QUILLON_BUILD_TESTS OR QUILLON_FUZZ)
  find_package(GTest)
  if(NOT GTest_FOUND)
    message(FATAL_ERROR "GoogleTest not found: install libgtest-dev and libgmock-dev (scripts/setup-deps)")
  endif()
  include(GoogleTest)
endif()

if(QUILLON_BUILD_BENCH)
  find_package(benchmark)
  if(NOT benchmark_FOUND)
    message(FATAL_ERROR "Google Benchmark not found: install libbenchmark-dev (scripts/setup-deps)")
  endif()
endif()
