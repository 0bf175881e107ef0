#pragma once

#include <QtCore/QObject>
#include <QtCore/QRect>
#include <QtCore/QSizeF>

class QScreen;

// The two factors every screen multiplies its sizes and font sizes by. The
// scene is laid out for a fixed working size against a reference size, so
// both factors are the same on every screen.
class ScreenInfo : public QObject
{
    Q_OBJECT
    Q_PROPERTY(double scaleFactor MEMBER m_scaleFactor NOTIFY scaleFactorChanged)
    Q_PROPERTY(double fontFactor MEMBER m_fontFactor NOTIFY fontFactorChanged)

public:
    explicit ScreenInfo(QObject* parent = nullptr);

    double scaleFactor() const { return m_scaleFactor; }
    double fontFactor() const { return m_fontFactor; }

public slots:
    // The window moved to another screen.
    void onCurrentScreenChanged(QScreen* currentScreen);

signals:
    void scaleFactorChanged(double scaleFactor);
    void fontFactorChanged(double fontFactor);

protected slots:
    void onGeometryChanged(QRect geometry);

private:
    double m_scaleFactor = 0.0;
    double m_fontFactor = 0.0;
    QScreen* m_currentScreen = nullptr;
    const QSizeF m_referenceSize { 1366.0, 1024.0 };
    const QSizeF m_workingSize { 1024.0, 768.0 };
};
