/*
 * Declares the palette as constant QML properties bound straight to private colour members, next
 * to the provider that makes it. The scene reads the colours through the properties, while native
 * code goes through palette(), which returns the object the provider last recorded. The
 * constructor sets the members, and the properties have no change signal, so a colour altered
 * later would not reach existing bindings.
 */
#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtGui/QColor>

class QJSEngine;
class QQmlEngine;

namespace Vorp {

// The colour palette every screen reads as the QML singleton QmlColors.
// White and white are the same colour under two names.
class QmlColors : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QColor White MEMBER m_white CONSTANT)
    Q_PROPERTY(QColor gray34 MEMBER m_gray34 CONSTANT)
    Q_PROPERTY(QColor gray35 MEMBER m_gray35 CONSTANT)
    Q_PROPERTY(QColor gray41 MEMBER m_gray41 CONSTANT)
    Q_PROPERTY(QColor gray45 MEMBER m_gray45 CONSTANT)
    Q_PROPERTY(QColor gray55 MEMBER m_gray55 CONSTANT)
    Q_PROPERTY(QColor gray64 MEMBER m_gray64 CONSTANT)
    Q_PROPERTY(QColor gray77 MEMBER m_gray77 CONSTANT)
    Q_PROPERTY(QColor gray100 MEMBER m_gray100 CONSTANT)
    Q_PROPERTY(QColor gray120 MEMBER m_gray120 CONSTANT)
    Q_PROPERTY(QColor gray127 MEMBER m_gray127 CONSTANT)
    Q_PROPERTY(QColor Black MEMBER m_black CONSTANT)
    Q_PROPERTY(QColor lightBlue MEMBER m_lightBlue CONSTANT)
    Q_PROPERTY(QColor darkBlue MEMBER m_darkBlue CONSTANT)
    Q_PROPERTY(QColor verydarkBlue MEMBER m_verydarkBlue CONSTANT)
    Q_PROPERTY(QColor mostlyblackBlue MEMBER m_mostlyblackBlue CONSTANT)
    Q_PROPERTY(QColor speakerColor MEMBER m_speakerColor CONSTANT)
    Q_PROPERTY(QColor offlineSpeakerColor MEMBER m_offlineSpeakerColor CONSTANT)
    Q_PROPERTY(QColor disabledSpeakerColor MEMBER m_disabledSpeakerColor CONSTANT)
    Q_PROPERTY(QColor speakerMeterColor MEMBER m_speakerMeterColor CONSTANT)
    Q_PROPERTY(QColor red MEMBER m_red CONSTANT)
    Q_PROPERTY(QColor halfRed MEMBER m_halfRed CONSTANT)
    Q_PROPERTY(QColor orange MEMBER m_orange CONSTANT)
    Q_PROPERTY(QColor halfOrange MEMBER m_halfOrange CONSTANT)
    Q_PROPERTY(QColor yellow MEMBER m_yellow CONSTANT)
    Q_PROPERTY(QColor halfYellow MEMBER m_halfYellow CONSTANT)
    Q_PROPERTY(QColor green MEMBER m_green CONSTANT)
    Q_PROPERTY(QColor halfGreen MEMBER m_halfGreen CONSTANT)
    Q_PROPERTY(QColor blue MEMBER m_blue CONSTANT)
    Q_PROPERTY(QColor halfBlue MEMBER m_halfBlue CONSTANT)
    Q_PROPERTY(QColor cyan MEMBER m_cyan CONSTANT)
    Q_PROPERTY(QColor halfCyan MEMBER m_halfCyan CONSTANT)
    Q_PROPERTY(QColor darkCyan MEMBER m_darkCyan CONSTANT)
    Q_PROPERTY(QColor magenta MEMBER m_magenta CONSTANT)
    Q_PROPERTY(QColor halfMagenta MEMBER m_halfMagenta CONSTANT)
    Q_PROPERTY(QColor white MEMBER m_white CONSTANT)
    Q_PROPERTY(QColor halfWhite MEMBER m_halfWhite CONSTANT)
    Q_PROPERTY(QColor notImplemented MEMBER m_notImplemented CONSTANT)

public:
    // An instance made directly is not seen by palette(), which knows just what the provider
    // recorded.
    explicit QmlColors(QObject* parent = nullptr);

    // The palette the scene made through qmlColorsProvider, for native code
    // that paints with the same colours; null before the scene first used it.
    static QmlColors* palette();

private:
    // The provider is a free function and needs this to write the private record.
    friend QObject* qmlColorsProvider(QQmlEngine*, QJSEngine*);
    // Returned by reference, because the provider writes through it and palette() reads through
    // it.
    static QPointer<QmlColors>& recorded();

    QColor m_white;
    // The number in a gray's name is the value of its three channels: m_gray34 is (34, 34, 34).
    QColor m_gray34;
    QColor m_gray35;
    QColor m_gray41;
    QColor m_gray45;
    QColor m_gray55;
    QColor m_gray64;
    QColor m_gray77;
    QColor m_gray100;
    QColor m_gray120;
    QColor m_gray127;
    QColor m_black;
    QColor m_lightBlue;
    QColor m_darkBlue;
    QColor m_verydarkBlue;
    QColor m_mostlyblackBlue;
    QColor m_speakerColor;
    // Set from the hex string #6c7b80, which is (108, 123, 128).
    QColor m_offlineSpeakerColor;
    QColor m_disabledSpeakerColor;
    // Has the same value as m_darkBlue, (39, 101, 128), but is a member of its own, so either can
    // change without the other.
    QColor m_speakerMeterColor;
    QColor m_red;
    // The half colours are literals, not computed: m_red is (185, 55, 55) and this is (110, 45,
    // 45). Changing a full colour leaves its half as it was.
    QColor m_halfRed;
    QColor m_orange;
    QColor m_halfOrange;
    QColor m_yellow;
    QColor m_halfYellow;
    QColor m_green;
    QColor m_halfGreen;
    QColor m_blue;
    QColor m_halfBlue;
    QColor m_cyan;
    QColor m_halfCyan;
    QColor m_darkCyan;
    QColor m_magenta;
    QColor m_halfMagenta;
    QColor m_halfWhite;
    QColor m_notImplemented;
};

// Singleton provider of the QML type QmlColors: a new palette, owned by the
// engine from then on, recorded for palette().
QObject* qmlColorsProvider(QQmlEngine* engine, QJSEngine* scriptEngine);

} // namespace Vorp
