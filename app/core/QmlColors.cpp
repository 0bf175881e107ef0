/*
 * Fills the palette with its fixed colours and hands it to the QML engine. The provider makes the
 * object and notes it in a function-local guarded pointer, which palette() reads for native code.
 */
#include "QmlColors.h"

namespace Vorp {

QmlColors::QmlColors(QObject* parent)
    : QObject(parent)
    , m_white(255, 255, 255)
    , m_gray34(34, 34, 34)
    , m_gray35(35, 35, 35)
    , m_gray41(41, 41, 41)
    , m_gray45(45, 45, 45)
    , m_gray55(55, 55, 55)
    , m_gray64(64, 64, 64)
    , m_gray77(77, 77, 77)
    , m_gray100(100, 100, 100)
    , m_gray120(120, 120, 120)
    , m_gray127(127, 127, 127)
    , m_black(0, 0, 0)
    , m_lightBlue(77, 201, 255)
    , m_darkBlue(39, 101, 128)
    , m_verydarkBlue(27, 70, 89)
    , m_mostlyblackBlue(11, 30, 38)
    , m_speakerColor(217, 217, 217)
    , m_offlineSpeakerColor(QStringLiteral("#6c7b80"))
    , m_disabledSpeakerColor(QStringLiteral("gray"))
    , m_speakerMeterColor(39, 101, 128)
    , m_red(185, 55, 55)
    , m_halfRed(110, 45, 45)
    , m_orange(243, 120, 53)
    , m_halfOrange(139, 77, 44)
    , m_yellow(253, 190, 0)
    , m_halfYellow(144, 112, 17)
    , m_green(47, 128, 39)
    , m_halfGreen(41, 81, 37)
    , m_blue(0, 78, 162)
    , m_halfBlue(17, 56, 98)
    , m_cyan(55, 145, 184)
    , m_halfCyan(45, 90, 109)
    , m_darkCyan(39, 61, 71)
    , m_magenta(219, 25, 87)
    , m_halfMagenta(127, 30, 61)
    , m_halfWhite(195, 195, 195)
    , m_notImplemented(QStringLiteral("purple"))
{ }

QPointer<QmlColors>& QmlColors::recorded()
{
    static QPointer<QmlColors> palette;
    return palette;
}

QmlColors* QmlColors::palette()
{
    // The guarded pointer turns null once the palette is deleted, so ask again at each use rather
    // than keep the result.
    return recorded();
}

QObject* qmlColorsProvider(QQmlEngine*, QJSEngine*)
{
    auto* palette = new QmlColors();
    // A second engine calls the provider again, and the record then points to the newer palette.
    QmlColors::recorded() = palette;
    return palette;
}

} // namespace Vorp
