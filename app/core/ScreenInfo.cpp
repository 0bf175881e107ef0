#include "ScreenInfo.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>

#include <algorithm>

ScreenInfo::ScreenInfo(QObject* parent)
    : QObject(parent)
{
    onCurrentScreenChanged(QGuiApplication::primaryScreen());
}

void ScreenInfo::onCurrentScreenChanged(QScreen* currentScreen)
{
    m_currentScreen = currentScreen;
    onGeometryChanged(currentScreen != nullptr ? currentScreen->geometry() : QRect());
}

// The geometry is not used: the scene is laid out for the working size.
void ScreenInfo::onGeometryChanged(QRect)
{
    const double ratio
        = std::min(m_workingSize.width() / m_referenceSize.width(), m_workingSize.height() / m_referenceSize.height());
    setProperty("scaleFactor", ratio);
    setProperty("fontFactor", 1.15 * ratio);
}
