/*
 * Checks the colours and enums that QML sees under QvControls 1.0. The first test walks the colour
 * properties of QmlColors through the meta object, without QML. The others register the types and
 * then use them from QML text, once to read values by name and once to see that QmlEnums cannot be
 * created. The colour object behind palette() appears only when QML first uses the singleton.
 */
#include "QmlScene.h"
#include "core/QmlColors.h"
#include "core/QmlEnums.h"

#include <QtCore/QMetaProperty>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>

#include <gtest/gtest.h>

namespace {

// As the application registers them.
void registerTypes()
{
    // QML type registrations hold for the whole process, so they are made once, whichever test
    // comes first.
    static bool done = false;
    if (done)
        return;
    done = true;
    // Hands over a provider function instead of an object; the QML engine calls it when the
    // singleton is first needed.
    qmlRegisterSingletonType<Vorp::QmlColors>("QvControls", 1, 0, "QmlColors", Vorp::qmlColorsProvider);
    qmlRegisterUncreatableType<Vorp::QmlEnums>(
        "QvControls", 1, 0, "QmlEnums", QStringLiteral("used for referencing enums in qml"));
}

} // namespace

TEST(PaletteTest, ThirtyEightColoursInOrder)
{
    // The order is that of the properties in the class, and White and white are two separate ones
    // with the same value. The number in a gray's name is its level in decimal: gray100 is 0x64 in
    // each channel.
    const std::pair<const char*, QRgb> expected[] = {
        { "White", 0xffffff },
        { "gray34", 0x222222 },
        { "gray35", 0x232323 },
        { "gray41", 0x292929 },
        { "gray45", 0x2d2d2d },
        { "gray55", 0x373737 },
        { "gray64", 0x404040 },
        { "gray77", 0x4d4d4d },
        { "gray100", 0x646464 },
        { "gray120", 0x787878 },
        { "gray127", 0x7f7f7f },
        { "Black", 0x000000 },
        { "lightBlue", 0x4dc9ff },
        { "darkBlue", 0x276580 },
        { "verydarkBlue", 0x1b4659 },
        { "mostlyblackBlue", 0x0b1e26 },
        { "speakerColor", 0xd9d9d9 },
        { "offlineSpeakerColor", 0x6c7b80 },
        { "disabledSpeakerColor", 0x808080 },
        { "speakerMeterColor", 0x276580 },
        { "red", 0xb93737 },
        { "halfRed", 0x6e2d2d },
        { "orange", 0xf37835 },
        { "halfOrange", 0x8b4d2c },
        { "yellow", 0xfdbe00 },
        { "halfYellow", 0x907011 },
        { "green", 0x2f8027 },
        { "halfGreen", 0x295125 },
        { "blue", 0x004ea2 },
        { "halfBlue", 0x113862 },
        { "cyan", 0x3791b8 },
        { "halfCyan", 0x2d5a6d },
        { "darkCyan", 0x273d47 },
        { "magenta", 0xdb1957 },
        { "halfMagenta", 0x7f1e3d },
        { "white", 0xffffff },
        { "halfWhite", 0xc3c3c3 },
        { "notImplemented", 0x800080 },
    };
    Vorp::QmlColors colours;
    const QMetaObject* meta = colours.metaObject();
    // propertyOffset() leaves out the properties inherited from QObject. A wrong count ends the
    // test here, before the loop pairs properties with the 38 entries of the table.
    ASSERT_EQ(meta->propertyCount() - meta->propertyOffset(), 38);
    for (int i = 0; i < 38; ++i) {
        const QMetaProperty property = meta->property(meta->propertyOffset() + i);
        EXPECT_STREQ(property.name(), expected[i].first);
        // A constant property needs no change signal, so QML can bind to it without a warning.
        EXPECT_TRUE(property.isConstant());
        EXPECT_FALSE(property.isWritable());
        const QColor colour = property.read(&colours).value<QColor>();
        // The table holds no alpha, so the expected value is put together again with 255, fully
        // opaque.
        EXPECT_EQ(
            colour.rgba(), qRgba(qRed(expected[i].second), qGreen(expected[i].second), qBlue(expected[i].second), 255))
            << property.name();
    }
}

TEST(PaletteTest, TheSceneReadsColoursAndEnumsByName)
{
    registerTypes();
    // Registering alone creates nothing, and neither does the local object of the test above count
    // as the palette. This holds only while no earlier test in the process has used the singleton
    // from QML.
    EXPECT_EQ(Vorp::QmlColors::palette(), nullptr);
    QuillonAppTest::QmlScene scene;
    // The text names the types as the application's own QML does, so a wrong module name or
    // version would leave root null.
    QObject* root = scene.loadText("import QtQuick 2.12\n"
                                   "import QvControls 1.0\n"
                                   "Item {\n"
                                   "    property color white: QmlColors.white\n"
                                   "    property bool same: QmlColors.White === QmlColors.white\n"
                                   "    property color gray: QmlColors.disabledSpeakerColor\n"
                                   "    property int system: QmlEnums.SystemGroup\n"
                                   "    property int round: QmlEnums.MoreRound\n"
                                   "    property int subs: QmlEnums.SubsLR\n"
                                   "}\n");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->property("white").value<QColor>(), QColor(255, 255, 255));
    EXPECT_EQ(root->property("gray").value<QColor>(), QColor(QStringLiteral("#808080")));
    // Enum values arrive in QML as plain integers; these checks pin the numbers of three of them.
    EXPECT_EQ(root->property("system").toInt(), 14);
    EXPECT_EQ(root->property("round").toInt(), 1);
    EXPECT_EQ(root->property("subs").toInt(), 16);
    // Reading the colours above has made the engine call the provider, so the palette is now there
    // for C++ code too.
    ASSERT_NE(Vorp::QmlColors::palette(), nullptr);
    // gray34 is 0x222222, and 0x22 is 34 in each channel.
    EXPECT_EQ(Vorp::QmlColors::palette()->property("gray34").value<QColor>(), QColor(34, 34, 34));
}

TEST(PaletteTest, QmlEnumsCannotBeCreatedInQml)
{
    registerTypes();
    QQmlEngine engine;
    QQmlComponent component(&engine);
    // The URL only gives the text a name and a base for relative paths; nothing is loaded from it.
    component.setData("import QvControls 1.0\nQmlEnums {}\n", QUrl(QStringLiteral("qrc:/qml/Probe.qml")));
    std::unique_ptr<QObject> object(component.create());
    EXPECT_EQ(object, nullptr);
    // The message is the one given at registration. Finding it shows that the import worked and
    // that creation was what failed.
    EXPECT_TRUE(component.errorString().contains(QStringLiteral("used for referencing enums in qml")))
        << component.errorString().toStdString();
}
