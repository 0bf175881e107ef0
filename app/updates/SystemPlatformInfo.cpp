/*
 * Asks Qt anew on each call and stores nothing, so a later call can see a changed screen.
 */
#include "SystemPlatformInfo.h"

#include <QtCore/QLocale>
#include <QtCore/QSysInfo>
#include <QtCore/QtMath>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>

QString SystemPlatformInfo::productType() const
{
    return QSysInfo::productType();
}

QString SystemPlatformInfo::productVersion() const
{
    return QSysInfo::productVersion();
}

QString SystemPlatformInfo::localeName() const
{
    return QLocale::system().name();
}

QSize SystemPlatformInfo::screenPixels() const
{
    // A program without a GUI application object has no screens.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        return QSize();
    const QScreen* screen = QGuiApplication::primaryScreen();
    // QSize() is -1 by -1, which isEmpty() counts as empty.
    if (screen == nullptr)
        return QSize();
    // Qt gives the size in device-independent pixels: 1280 by 720 at ratio 1.5 becomes 1920 by
    // 1080.
    const qreal ratio = screen->devicePixelRatio();
    return QSize(qRound(screen->size().width() * ratio), qRound(screen->size().height() * ratio));
}
