/*
 * Tests the configuration record: its binary form, how it takes a truncated stream, whether
 * references to its instances last, and the XML it writes. One builder supplies a well-filled
 * record to the stream tests, and two records count as equal when their ConfigDump texts are. The
 * byte and XML tests compare with literal output instead, so a change of format shows there even
 * when writer and reader change together.
 */
#include "ConfigDump.h"
#include "ExpectFailure.h"
#include "HexBytes.h"

#include "readers/DeviceConfig.h"
#include "values/Exceptions.h"
#include "values/VexMemoryStream.h"

#include <gtest/gtest.h>

#include <sstream>

using ReaderTest::ConfigDump;
using TQ2::DeviceConfig;
using TQ2::ObjectInstanceConfig;
using TQ2::VexObjectSettings;
using TQ2::VexString;
using TQ2::VexValue;
using TQ2::Wire;

namespace {

// Every field filled: record-level settings and wires, user rights, DA maps,
// properties, wires by name and by index, nested instances three deep and a
// second VD.
DeviceConfig richRecord()
{
    // 4660 is 0x1234, so the two bytes of the node address differ and a swap would show.
    DeviceConfig config(4660, "My Speaker");
    config.setSourceFile("designs/speaker.xml");
    config.setCreateMissing(false);
    // Settings are keyed by number here and by name on the next line; both kinds of key have to
    // survive the stream.
    config.getSettings().setSvValue(1, VexValue(2.5f));
    config.getSettings().setAttributeValue(VexString("Serial_Number"), VexValue(VexString("X1")));
    config.getWires().push_back(Wire("a", "out", true, "b", "in", false));

    VexObjectSettings vdSettings;
    vdSettings.setSvValue(VexString("Mode"), VexValue(VexString("Pro")));
    vdSettings.setSvValue(3, VexValue(static_cast<short>(-4)));
    vdSettings.setDAProperties("da_Gain", { { "KtPath", VexValue(VexString("Root/User Gain")) } });
    vdSettings.setPropertyValue("LoomworkPath", VexValue(VexString("LW")));
    vdSettings.setUserRights("admin", 0x30003);
    vdSettings.setUserSvRights("admin", VexString("Mode"), 0x10000);
    vdSettings.setUserSvRights("admin", 7, 0x20000);
    // The returned references point into config, so the calls below fill the record in place.
    TQ2::VDInstanceConfig& vd = config.addVDInstance(0, 1191, "Node", vdSettings);
    vd.addWire(Wire("", "i_In", false, "Peq", "in", false));
    vd.addWire(Wire("Peq", 1u, true, "", 2u, true));

    VexObjectSettings peqSettings;
    peqSettings.setAttributeValue(VexString("NumBands"), VexValue(static_cast<unsigned char>(12)));
    ObjectInstanceConfig& peq = vd.addChild(112, 1850, "Peq", peqSettings);
    peq.setLocation("@ LINE : 12");
    ObjectInstanceConfig& band = peq.addChild(70000, 2, "Band", VexObjectSettings());
    band.setLocation("@ LINE : 13");
    band.addUser("guest", 0x10000);
    band.addChild(70001, 3, "Shelf", VexObjectSettings()).setLocation("@ LINE : 14");
    band.addWire(Wire("x", "o", true, "y", "i", false));
    vd.addChild(113, 1856, "Delay", VexObjectSettings()).setLocation("@ LINE : 20");
    config.addVDInstance(255, 7, "Extra", VexObjectSettings());
    return config;
}

TEST(ConfigRecordTest, StreamRoundTripKeepsEveryFieldButFilterAndStructure)
{
    DeviceConfig written = richRecord();
    // The filter and the structure are set only on the written side, to show that the stream
    // leaves them out. The dump comparison does not see them, hence the separate checks at the
    // end.
    VexObjectSettings& vdSettings = written.getVDInstances().front().getSettings();
    TQ2::InstantiationFilter filter;
    filter.setFiltered(TQ2::InstantiationCategory::Bindings, true);
    vdSettings.setInstantiationFilter(filter);
    vdSettings.getOrCreateStructure();

    TQ2::VexMemoryStream stream;
    written.writeToStream(stream);
    // Starts with another address and name, so equality can only come from what was read.
    DeviceConfig read(0, "");
    read.readFromStream(stream);

    EXPECT_EQ(ConfigDump::of(read), ConfigDump::of(written));
    // Bytes left over would mean that the reader stops before the end of what the writer produced.
    EXPECT_EQ(stream.readPosition(), stream.size());
    const VexObjectSettings& readSettings = read.getVDInstances().front().getSettings();
    EXPECT_FALSE(readSettings.hasStructure());
    EXPECT_TRUE(readSettings.getInstantiationFilter().isEmpty());
    // A new record has this flag on, as the golden bytes below show, so false must have come out
    // of the stream.
    EXPECT_FALSE(read.getCreateMissing());
    // The dump shows order; the nesting is three deep.
    const auto& peq = read.getVDInstances().front().getChildren().front();
    EXPECT_EQ(peq.getChildren().front().getChildren().front().getObjectId(), 70001u);
}

TEST(ConfigRecordTest, TinyRecordGoldenBytes)
{
    DeviceConfig config(7, "D");
    config.setSourceFile("F");
    config.addVDInstance(2, 0x1234, "V", VexObjectSettings());
    TQ2::VexMemoryStream stream;
    config.writeToStream(stream);
    // Twenty zero bytes stand for settings with nothing in them. They occur twice: inside the VD's
    // entry and for the record itself.
    const std::string emptySettings = "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00";
    // Numbers go out high byte first, and text as a four-byte length followed by its characters:
    // "V" is 00 00 00 01 56. The VD's object id is 0 in four bytes, its class 12 34 in two; its VD
    // id follows later as the single byte 02.
    const std::string expected = "00 00 00 01 " // one VD instance
                                 "00 00 00 00 12 34 00 00 00 01 56 "
        + emptySettings
        + " 00 00 00 00 " // location
          "00 00 00 00 00 00 00 00 " // no children, no wires
          "02 " // VD id
        + emptySettings
        + " 00 00 00 01 46 " // source file
          "01 " // create missing
          "00 07 " // node address
          "00 00 00 01 44 " // name
          "00 00 00 00"; // no wires
    EXPECT_EQ(FrameworkTest::hexBytes(stream), expected);

    // An empty record: a count of 0 for its VD list.
    TQ2::VexMemoryStream empty;
    DeviceConfig(0, "").writeToStream(empty);
    // In the hex text a byte takes two digits and a blank, so 11 characters are the first four
    // bytes.
    EXPECT_EQ(FrameworkTest::hexBytes(empty).substr(0, 11), "00 00 00 00");
}

TEST(ConfigRecordTest, ShortStreamLeavesTheRecordAsItWas)
{
    TQ2::VexMemoryStream full;
    richRecord().writeToStream(full);
    DeviceConfig target(9, "Old");
    // The old record has a VD with a child of its own, so a partly replaced list would show in the
    // dump.
    target.addVDInstance(1, 2, "OldVD", VexObjectSettings()).addChild(5, 6, "OldObject", VexObjectSettings());
    const std::string before = ConfigDump::of(target);
    // Tries each length from 0 to one byte short of the whole. The same target is used throughout,
    // so a failed read must have no effect until the stream has been read completely; the ASSERT
    // stops at the first cut that changes it.
    for (unsigned cut = 0; cut < full.size(); ++cut) {
        TQ2::VexMemoryStream shortStream;
        shortStream.write(full.data(), cut);
        EXPECT_THROW(target.readFromStream(shortStream), TQ2::TQ2Exception) << cut;
        ASSERT_EQ(ConfigDump::of(target), before) << "cut after " << cut << " bytes";
    }
}

TEST(ConfigRecordTest, AppendedInstancesStayWhereTheyAre)
{
    DeviceConfig config(0, "D");
    TQ2::VDInstanceConfig& first = config.addVDInstance(0, 1, "A", VexObjectSettings());
    ObjectInstanceConfig& child = first.addChild(1, 1, "c", VexObjectSettings());
    // The references taken above are held while both lists grow by 49 entries. A container that
    // moves its elements when it grows would leave them dangling, and first is itself used inside
    // this loop.
    for (std::uint8_t id = 1; id < 50; ++id) {
        config.addVDInstance(id, 1, "B", VexObjectSettings());
        first.addChild(100u + id, 1, "d", VexObjectSettings());
    }
    EXPECT_EQ(&config.getVDInstances().front(), &first);
    EXPECT_EQ(&first.getChildren().front(), &child);
    EXPECT_EQ(first.getObjectId(), 0u);
}

TEST(ConfigRecordTest, WriterEscapesTextAndWritesNestedInstances)
{
    DeviceConfig config(3, "Dev 'A' <&>");
    VexObjectSettings vdSettings;
    // The value contains its own end tag and a new start tag; written unescaped, it would become a
    // second SvValue element.
    vdSettings.setSvValue(VexString("Na'me"), VexValue(VexString("x</SvValue><SvValue ID='3'>y")));
    vdSettings.setSvValue(2, VexValue(1.5f));
    vdSettings.setSvValue(VexString("Tab"), VexValue(VexString("a\tb \"q\"")));
    // Attribute values are missing from the expected text, as is the wire added below: the XML
    // carries SV values and nested instances.
    vdSettings.setAttributeValue(VexString("NotWritten"), VexValue(1));
    TQ2::VDInstanceConfig& vd = config.addVDInstance(255, 65535, "V\"1\"", vdSettings);
    VexObjectSettings objectSettings;
    objectSettings.setSvValue(1, VexValue(static_cast<short>(5)));
    objectSettings.setSvValue(VexString("Gain"), VexValue(-3));
    // The id is above 2147483647, the largest signed 32-bit number, so printing it as signed would
    // give a negative one.
    ObjectInstanceConfig& object = vd.addChild(4000000000u, 1, "P&Q", objectSettings);
    VexObjectSettings nestedSettings;
    nestedSettings.setSvValue(VexString("Lan"), VexValue(VexString("a&b")));
    object.addChild(5, 2, "N", nestedSettings);
    vd.addChild(6, 3, "Empty", VexObjectSettings());
    vd.addWire(Wire("", "in", false, "", "out", true));

    std::ostringstream out;
    config.writeXml(out);
    // Named SVs come before numbered ones, although ID 2 was set between the two names. Device and
    // VirtualDeviceInstance share one tab, and deeper levels add one each. An object without
    // content still gets separate start and end tags, and a tab inside a value is written as it
    // is.
    EXPECT_EQ(out.str(),
        "<Design Version='1'>\n"
        "\t<Device Name='Dev &apos;A&apos; &lt;&amp;&gt;'>\n"
        "\t<VirtualDeviceInstance Name='V&quot;1&quot;' ID='255' ClassID='65535'>\n"
        "\t\t<SvValue Name='Na&apos;me'>x&lt;/SvValue&gt;&lt;SvValue ID=&apos;3&apos;&gt;y</SvValue>\n"
        "\t\t<SvValue Name='Tab'>a\tb &quot;q&quot;</SvValue>\n"
        "\t\t<SvValue ID='2'>1.5</SvValue>\n"
        "\t\t<ProcessingObjectInstance Name='P&amp;Q' ID='4000000000' ClassID='1'>\n"
        "\t\t\t<SvValue Name='Gain'>-3</SvValue>\n"
        "\t\t\t<SvValue ID='1'>5</SvValue>\n"
        "\t\t\t<ProcessingObjectInstance Name='N' ID='5' ClassID='2'>\n"
        "\t\t\t\t<SvValue Name='Lan'>a&amp;b</SvValue>\n"
        "\t\t\t</ProcessingObjectInstance>\n"
        "\t\t</ProcessingObjectInstance>\n"
        "\t\t<ProcessingObjectInstance Name='Empty' ID='6' ClassID='3'>\n"
        "\t\t</ProcessingObjectInstance>\n"
        "\t</VirtualDeviceInstance>\n"
        "\t</Device>\n"
        "</Design>\n");

    std::ostringstream empty;
    DeviceConfig(0, "E").writeXml(empty);
    EXPECT_EQ(empty.str(), "<Design Version='1'>\n\t<Device Name='E'>\n\t</Device>\n</Design>\n");
}

} // namespace
