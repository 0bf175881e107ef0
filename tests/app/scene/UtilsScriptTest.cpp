/*
 * Checks the texts and numbers that the functions of a QML JavaScript file return. Both tests load
 * a small inline item that imports the script, so the functions run in a QML engine. The first
 * sends a table of function, argument and expected text through one forwarding function; the
 * second lets the item evaluate its calls while it loads and reads the results from a property.
 */
#include "QmlScene.h"

#include <QtCore/QVariant>

#include <limits>

#include <gtest/gtest.h>

using QuillonAppTest::QmlScene;

namespace {

// Calls one function of "Components/Utils.js" as a screen does.
QString call(QObject* root, const QString& function, double argument)
{
    QVariant result;
    // Functions declared in QML without types take and return QVariant, so both sides must be
    // passed as that type. If the call fails, result stays invalid and becomes an empty string,
    // which matches no row of the table.
    QMetaObject::invokeMethod(
        root, "call", Q_RETURN_ARG(QVariant, result), Q_ARG(QVariant, function), Q_ARG(QVariant, argument));
    return result.toString();
}

} // namespace

TEST(UtilsScriptTest, ValueToTextConversions)
{
    QmlScene scene;
    QObject* root = scene.loadText("import QtQuick 2.15\n"
                                   "import \"Components/Utils.js\" as Utils\n"
                                   "Item { function call(name, a) { return Utils[name](a) } }");
    ASSERT_NE(root, nullptr);

    // Gain texts round to the nearest half decibel: -59.6 gives -59.5, and -0.2 gives 0.0 without
    // a minus sign. formatFreq cuts digits off instead, so 1999.99 gives 1.99k. Delay ratios turn
    // into a fraction only when close to one: 0.67 becomes 2/3, but 0.7 stays 70.0%.
    const struct
    {
        const char* function;
        double argument;
        const char* text;
    } rows[] = {
        { "formatFreq", 999.9, "999" },
        { "inputGainText", -36.1, "-36.0 dB" },
        { "inputGainText", -119.9, "-120.0 dB" },
        { "inputGainText", -std::numeric_limits<double>::infinity(), "-120.0 dB" },
        { "inputGainText", -60, "-60.0 dB" },
        { "inputGainText", -0.2, "0.0 dB" },
        { "inputGainText", -59.6, "-59.5 dB" },
        { "formatFreq", 1234.5, "1.23k" },
        { "formatFreq", 1999.99, "1.99k" },
        { "formatFreq", 12345, "12.3k" },
        { "vToLPF", 1, "22.0k" },
        { "vToLPF", 0, "400" },
        { "vToHPF", 1, "5.00k" },
        { "vToHPF", 0.5, "316" },
        { "vToDelayLPF", 0, "20" },
        { "vToReverbTime", 0.5, "1549" },
        { "vToReverbTime", 0, "300" },
        { "vToDelayTime", 0, "*DIV*" },
        { "vToDelayTime", 0.5, "562ms" },
        { "vToDelayTime", 1, "1000ms" },
        { "vToRoomTime", 0.5, "316" },
        { "vToRoomTime", 1, "1000" },
        { "strDelayRatio", 1.005, "1/1" },
        { "strDelayRatio", 2, "2/1" },
        { "strDelayRatio", 0.34, "1/3" },
        { "strDelayRatio", 0.67, "2/3" },
        { "strDelayRatio", 1.34, "4/3" },
        { "strDelayRatio", 0.25, "1/4" },
        { "strDelayRatio", 0.0625, "1/16" },
        { "strDelayRatio", 0.09375, "3/32" },
        { "strDelayRatio", 0.7, "70.0%" },
        { "strDelayRatio", 0.456, "45.6%" },
        { "vToDynRatio", 0, "\u221E" },
        { "vToDynRatio", 0.01, "\u221E" },
        { "vToDynRatio", 0.5, "2.0" },
        { "vToDynRatio", 0.25, "4.0" },
        { "vToDynRatio", 0.75, "1.33" },
        { "desqr", 0.5, "0.75" },
        { "vToRatio_De", 0.5, "2" },
        { "vtoDynAttack", 0, "1" },
        { "vtoDynAttack", 1, "400" },
        { "vtoDynRelease", 0, "10" },
        { "vtoDynRelease", 1, "2000" },
        { "addDotZero1", 3, "3.0" },
        { "addDotZero1", 3.5, "3.5" },
        { "addDotZero2", 1.239, "1.23" },
        { "addDotZero2", 5, "5.00" },
    };
    for (const auto& row : rows) {
        // The infinity sign needs fromUtf8; the function names are plain ASCII.
        EXPECT_EQ(call(root, QString::fromLatin1(row.function), row.argument), QString::fromUtf8(row.text))
            << row.function << "(" << row.argument << ")";
    }
}

TEST(UtilsScriptTest, PrecisionTruncatesToTheGivenDecimals)
{
    QmlScene scene;
    QObject* root
        = scene.loadText("import QtQuick 2.15\n"
                         "import \"Components/Utils.js\" as Utils\n"
                         "Item { property var values: [Utils.precision(12.3456, 2), Utils.precision(-1.99, 0),"
                         " Utils.precision(7.89, 1)] }");
    ASSERT_NE(root, nullptr);
    const QVariantList values = root->property("values").toList();
    // Stops here on a wrong size, as the indexing below would run past the list.
    ASSERT_EQ(values.size(), 3);
    EXPECT_DOUBLE_EQ(values[0].toDouble(), 12.34);
    // Digits are cut toward zero, so -1.99 gives -1 and not -2.
    EXPECT_DOUBLE_EQ(values[1].toDouble(), -1);
    EXPECT_DOUBLE_EQ(values[2].toDouble(), 7.8);
}
