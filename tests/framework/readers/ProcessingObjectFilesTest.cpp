/*
 * Compares the processing object classes read from a directory of XML descriptions with a
 * hand-written table of what they must build. readAll feeds the description texts through one
 * parser into one info record, and expectClass then instantiates a class from that record and
 * checks its state variables, device abstractions and bindings against a ClassRow. Reading
 * therefore has to come before any instantiation. One test repeats the whole comparison with the
 * texts in reverse order, which exposes a class that depends on another being read first. The
 * other follows single values from a state variable into its device abstraction and checks the raw
 * form of the texts.
 */
#include "ClassReaderFixture.h"

#include "laws/ControlLawBase.h"
#include "objects/DAParameter.h"

#include <algorithm>

using ReaderTest::ClassInstanceTest;
using ReaderTest::expectSameValue;
using namespace TQ2;

namespace {

// Expected values carry their exact type, because expectSameValue compares type codes as well as
// values. The on/off rows need signed char, so sc(1) and uc(1) are not interchangeable.
VexValue sc(int v)
{
    return VexValue(static_cast<signed char>(v));
}
VexValue uc(int v)
{
    return VexValue(static_cast<unsigned char>(v));
}
// Takes a double so that the rows can pass 0 or -120 directly, but the value compared is single
// precision.
VexValue f(double v)
{
    return VexValue(static_cast<float>(v));
}
VexValue s(const char* v)
{
    return VexValue(VexString(v));
}
// Lets the law itself turn a text such as "20Hz" into its raw value, so the table need not repeat
// the law's arithmetic. The lookup result is dereferenced at once, so the law must be known by
// name before classTable() runs.
VexValue fromText(const char* law, const char* text)
{
    return getControlLawByName(law)->valueFromText(text);
}
// Like fromText, but starts from the number as displayed; a Q of 0.1 becomes whatever raw value
// the law holds for it.
VexValue fromDisplay(const char* law, double display)
{
    return getControlLawByName(law)->valueFromDisplay(display);
}

constexpr std::uint32_t inPreset = 0x10000;
constexpr std::uint32_t inCurrent = 0x40000;
constexpr std::uint32_t sensor = 0x2;
// Flags are compared for equality, so an extra bit fails as well as a missing one. plain is
// 0x10000 | 0x40000 = 0x50000, and a meter's plain | sensor is 0x50002.
constexpr std::uint32_t plain = inPreset | inCurrent;

// One expected state variable. It is looked up by id and its name is checked afterwards, so a
// swapped pair of ids is reported as a wrong name. Empty labels mean that the variable must show
// none.
struct SvRow
{
    std::uint16_t id;
    std::string name;
    std::uint16_t classId;
    std::uint32_t flags;
    VexValue min, max, defaultValue;
    std::vector<std::string> labels;
};

// One expected device abstraction. Unlike the state variables, it is checked in part: parameters
// and properties that are not listed here go unnoticed. A size such as "p_Frequency 12x1" is split
// at its first blank.
struct DaRow
{
    std::uint32_t id;
    std::string name;
    std::uint32_t typeId;
    std::vector<std::pair<std::string, VexValue>> properties; // among others
    std::vector<std::string> sizes; // "parameter WxH"
};

// Everything expected of one class, filled by position, so a new field in the middle shifts the
// initialisers in classTable(). file serves as trace text in failures; className and classId are
// what is compared.
struct ClassRow
{
    std::string file;
    std::uint16_t classId;
    std::string className;
    std::vector<std::pair<std::string, double>> attributes; // as the designs give them
    std::vector<SvRow> svs;
    std::vector<DaRow> das;
    // The complete list, compared in order; an empty one demands that the object has no bindings.
    std::vector<std::string> bindings; // "svId da.parameter[x,y]"
};

// The law's own labels, which its state variables show.
const std::vector<std::string> onOffLabels = { "Off", "On" };

// The numbers that getClassId() of a state variable must return. Because one constant is called
// string, the standard type has to stay written as std::string here.
const std::uint16_t onOff = 1600, powerGain = 1614, ubyte = 1501, string = 1509, vqmDelay = 2700, vqmLinearGain = 2703,
                    vqmFilterQ = 2704, vqmFilterSlope = 2705, vqmPeqFrequency = 2706;

// Expected state variables of the back panel classes for model "FR1", "FR2" or "Sub"; other text
// would be treated like "FR2". FR1 and FR2 differ in the Tuning labels alone. Sub lacks ids 2 to
// 7, 11, 12 and 24 and has 8 to 10 instead, which gives 9 rows against 15.
std::vector<SvRow> backPanelSvs(const std::string& model)
{
    const bool sub = model == "Sub";
    std::vector<SvRow> rows = { { 1, "FrontLED", onOff, inCurrent, sc(0), sc(1), sc(1), onOffLabels } };
    if (!sub) {
        const std::vector<std::string> tuning = model == "FR1" ? std::vector<std::string> { "Normal", "Boost" }
                                                               : std::vector<std::string> { "FullRange", "Monitor" };
        rows.push_back({ 2, "Tuning", ubyte, inCurrent, uc(0), uc(1), uc(0), tuning });
        rows.push_back({ 3, "MicLineInput1", ubyte, inCurrent, uc(0), uc(1), uc(1), { "Mic", "Line" } });
        rows.push_back({ 4, "MicLineInput2", ubyte, inCurrent, uc(0), uc(1), uc(1), { "Mic", "Line" } });
        rows.push_back({ 5, "Mix", ubyte, inCurrent, uc(0), uc(1), uc(0), { "True", "FiftyFifty" } });
        // The input gains have no flag bits and default to their own minimum of -120, unlike the
        // channel gain of KwdGain, which starts at 0.
        rows.push_back({ 6, "XLR1InputGain", powerGain, 0, f(-120), f(0), f(-120), {} });
        rows.push_back({ 7, "XLR2RCAInputGain", powerGain, 0, f(-120), f(0), f(-120), {} });
    } else {
        rows.push_back({ 8, "XLRInputGains", powerGain, 0, f(-120), f(0), f(-120), {} });
        rows.push_back({ 9, "Polarity", ubyte, inCurrent, uc(0), uc(1), uc(0), { "Normal", "Inverted" } });
        rows.push_back({ 10, "ThruHighpassOnOff", onOff, inCurrent, sc(0), sc(1), sc(0), onOffLabels });
    }
    if (!sub) {
        rows.push_back({ 11, "Line1Mode", ubyte, inCurrent, uc(0), uc(1), uc(1), { "Consumer", "Pro" } });
        rows.push_back({ 12, "Line2Mode", ubyte, inCurrent, uc(0), uc(1), uc(1), { "Consumer", "Pro" } });
    }
    const VexValue empty = s("");
    // The limits of the string rows come from the law, so they follow it if the law changes.
    const VexValue stringMin = getControlLawByName("STRING")->getMinValue();
    const VexValue stringMax = getControlLawByName("STRING")->getMaxValue();
    // The default is the word Empty itself, five characters of text.
    rows.push_back({ 20, "WiFiProvisioning", string, 0, stringMin, stringMax, s("Empty"), {} });
    rows.push_back({ 21, "LocateSweep", onOff, 0, sc(0), sc(1), sc(0), onOffLabels });
    rows.push_back({ 22, "LanBusXLR1", string, 0, stringMin, stringMax, empty, {} });
    rows.push_back({ 23, "LanBusXLR2", string, 0, stringMin, stringMax, empty, {} });
    if (!sub)
        rows.push_back({ 24, "LanBusRCA", string, 0, stringMin, stringMax, empty, {} });
    rows.push_back({ 25, "LanBusEnable", onOff, inCurrent, sc(0), sc(1), sc(1), onOffLabels });
    return rows;
}

// Expected device abstractions of the back panel classes. Ids are fixed per name and leave gaps:
// Sub has 0, 2, 3, 4, 5 and 7, the others 0, 1, 4, 5, 6 and 7.
std::vector<DaRow> backPanelDas(const std::string& model)
{
    const bool sub = model == "Sub";
    std::vector<DaRow> rows = { { 0, "da_KtParamTuning", 1002, {}, { "p_param 1x1" } } };
    if (!sub)
        rows.push_back({ 1, "da_KtParamMix", 1002, {}, { "p_param 1x1" } });
    else {
        rows.push_back({ 2, "da_KtParamXLR1HP", 1002, {}, { "p_param 1x1" } });
        rows.push_back({ 3, "da_KtParamXLR2HP", 1002, {}, { "p_param 1x1" } });
    }
    rows.push_back({ 4, "da_KtParamSweep", 1002, {}, { "p_param 1x1" } });
    // The width property and the parameter's size describe the same thing and have to agree: width
    // 2 goes with 2x1.
    rows.push_back({ 5, "da_KtParamInputGains", 1002, { { "width", uc(2) } }, { "p_param 2x1" } });
    if (!sub)
        rows.push_back({ 6, "da_KtParamRCAGain", 1002, {}, { "p_param 1x1" } });
    rows.push_back({ 7, "da_KtLanBusEnable", 1002, {}, { "p_param 1x1" } });
    return rows;
}

// Builds the eight expected classes afresh on each call. The test also expects eight texts and
// eight class names, so a new description needs a row here and new counts there.
std::vector<ClassRow> classTable()
{
    std::vector<ClassRow> rows;
    rows.push_back({ "KwdGain.xml", 1855, "KwdGain", { { "NumChans", 1 } },
        { { 10, "Channel_1_Gain", powerGain, plain, f(-120), f(0), f(0), {} },
            { 11, "Channel_1_Mute", onOff, plain, sc(0), sc(1), sc(0), onOffLabels } },
        { { 1, "da_Gain", 107, { { "channels", uc(1) } }, { "p_Gain 1x1", "p_Mute 1x1", "p_Polarity 1x1" } } },
        { "10 da_Gain.p_Gain[0,0]", "11 da_Gain.p_Mute[0,0]" } });
    // With MaxDelay 50 the limit appears twice in different scales: 50 in the maxDelayTimeMs
    // property and 5000 as the raw maximum of Amount, a factor of 100.
    rows.push_back({ "KwdDelay.xml", 1856, "KwdDelay", { { "NumChans", 1 }, { "MaxDelay", 50 } },
        { { 0, "Bypass", onOff, plain, sc(0), sc(1), sc(1), onOffLabels },
            { 1, "Amount", vqmDelay, plain, fromText("vqmDelay", "0s"), f(5000), fromText("vqmDelay", "0s"), {} } },
        { { 120, "da_Delay", 120, { { "channels", uc(1) }, { "maxDelayTimeMs", f(50) } },
            { "p_Bypass 1x1", "p_DelayTime 1x1" } } },
        { "0 da_Delay.p_Bypass[0,0]", "1 da_Delay.p_DelayTime[0,0]" } });
    // The empty binding list is deliberate data: da_Crossover has a p_Bypass parameter, yet the
    // Bypass state variable must not be bound to it.
    rows.push_back({ "KwdCrossover.xml", 1857, "KwdCrossover",
        { { "BypassFreq", 60 }, { "BypassSlope", 10 }, { "EnabledFreq", 80 }, { "EnabledSlope", 17 } },
        { { 0, "Bypass", onOff, plain, sc(0), sc(1), sc(1), onOffLabels } },
        { { 1, "da_Crossover", 116, {}, { "p_Frequency 1x1", "p_FilterType 1x1", "p_Bypass 1x1" } } }, {} });

    ClassRow peq { "KwdPEQ.xml", 1850, "kwd300PEQ", { { "NumChans", 1 }, { "NumBands", 12 } },
        { { 0, "Bypass", onOff, plain, sc(0), sc(1), sc(1), onOffLabels },
            { 1, "Flatten", ubyte, 0, uc(0), uc(1), uc(0), { "Restore", "Flat" } } },
        { { 1, "da_ParametricEq", 121, { { "channels", uc(1) }, { "bands", uc(12) } },
            { "p_Bypass 1x1", "p_Frequency 12x1", "p_Gain 12x1", "p_Q 12x1", "p_Slope 12x1", "p_Type 12x1" } } },
        { "0 da_ParametricEq.p_Bypass[0,0]" } };
    // The order matters: parameter p belongs to the state variable with id base + 5 + p, so it
    // must match the order in which the loop adds the band's variables.
    const char* parameters[] = { "p_Frequency", "p_Gain", "p_Q", "p_Slope", "p_Type" };
    for (int b = 0; b < 12; ++b) {
        const std::string band = "B_" + std::to_string(b + 1) + "_";
        // Band b, counted from 0, owns the ids 10 * b + 5 to 10 * b + 9. The first band has 5 to 9
        // and the twelfth 115 to 119, which keeps 0 and 1 free for Bypass and Flatten.
        const std::uint16_t base = static_cast<std::uint16_t>(10 * b);
        peq.svs.push_back({ static_cast<std::uint16_t>(base + 5), band + "Freq", vqmPeqFrequency, plain,
            fromText("vqmPeqFrequency", "20Hz"), fromText("vqmPeqFrequency", "22kHz"),
            fromText("vqmPeqFrequency", "1kHz"), {} });
        peq.svs.push_back(
            { static_cast<std::uint16_t>(base + 6), band + "Gain", vqmLinearGain, plain, f(-20), f(20), f(0), {} });
        peq.svs.push_back({ static_cast<std::uint16_t>(base + 7), band + "Q", vqmFilterQ, plain,
            fromDisplay("vqmFilterQ", 0.1), fromDisplay("vqmFilterQ", 16.0), fromDisplay("vqmFilterQ", 1.0), {} });
        peq.svs.push_back(
            { static_cast<std::uint16_t>(base + 8), band + "Slope", vqmFilterSlope, plain, f(3), f(15), f(3), {} });
        // The value is the position in the label list, so seven labels go with the range 0 to 6; 3
        // is "Lowpass -6".
        peq.svs.push_back({ static_cast<std::uint16_t>(base + 9), band + "Type", ubyte, plain, uc(0), uc(6), uc(0),
            { "Bell", "Low Shelf", "High Shelf", "Lowpass -6", "Lowpass -12", "Highpass -6", "Highpass -12" } });
        // Bindings are expected band by band. For b = 11 and p = 4 the text is "119
        // da_ParametricEq.p_Type[11,0]".
        for (int p = 0; p < 5; ++p)
            peq.bindings.push_back(
                std::to_string(base + 5 + p) + " da_ParametricEq." + parameters[p] + "[" + std::to_string(b) + ",0]");
    }
    rows.push_back(peq);

    // The three inputs are bound to their meters; Amp_Out (id 3) and the clip variables (ids 4 to
    // 7) must stay unbound.
    ClassRow meters { "KWDMeters.xml", 5001, "kwd300Meters", {}, {}, {},
        { "0 da_XLR_In1.p_Level[0,0]", "1 da_XLR_In2.p_Level[0,0]", "2 da_RCA_In.p_Level[0,0]" } };
    const char* levels[] = { "XLR_In1", "XLR_In2", "RCA_In", "Amp_Out" };
    for (std::uint16_t i = 0; i < 4; ++i)
        meters.svs.push_back({ i, levels[i], powerGain, plain | sensor, f(-120), f(0), f(-120), {} });
    // Clip ids follow the four levels: i = 2 gives id 6, "RCA_In_Clip". These variables have the
    // range 0 to 1 but show no labels.
    for (std::uint16_t i = 0; i < 4; ++i)
        meters.svs.push_back({ static_cast<std::uint16_t>(i + 4), std::string(levels[i]) + "_Clip", ubyte,
            plain | sensor, uc(0), uc(1), uc(0), {} });
    // Five abstractions stand against four level variables, because the amplifier output has two.
    const char* meterDas[] = { "da_XLR_In1", "da_XLR_In2", "da_RCA_In", "da_Amp_Out1", "da_Amp_Out2" };
    for (std::uint32_t i = 0; i < 5; ++i)
        meters.das.push_back(
            { i, meterDas[i], 115, { { "min", f(-120) }, { "max", f(6) } }, { "p_Level 1x1", "p_LeakRate 1x1" } });
    meters.das.push_back({ 5, "da_Tuning1_PreLimiter", 1001, { { "width", uc(1) } }, { "p_param 1x1" } });
    meters.das.push_back({ 6, "da_Tuning2_PreLimiter", 1001, { { "width", uc(1) } }, { "p_param 1x1" } });
    meters.das.push_back({ 7, "da_Tuning1_OutputLimiter", 1001, { { "width", uc(2) } }, { "p_param 2x1" } });
    meters.das.push_back({ 8, "da_Tuning2_OutputLimiter", 1001, { { "width", uc(2) } }, { "p_param 2x1" } });
    meters.das.push_back({ 9, "da_BrennikAmpModule_Clip", 200, { { "channels", uc(2) } }, { "p_AmpClipMeter 2x1" } });
    rows.push_back(meters);

    rows.push_back({ "KwdFR1BackPanelOptions.xml", 1852, "KwdBackPanelOptionsFR1", {}, backPanelSvs("FR1"),
        backPanelDas("FR1"), {} });
    rows.push_back({ "KwdFR2BackPanelOptions.xml", 1853, "KwdBackPanelOptionsFR2", {}, backPanelSvs("FR2"),
        backPanelDas("FR2"), {} });
    rows.push_back({ "KwdSubBackPanelOptions.xml", 1854, "KwdBackPanelOptionsSub", {}, backPanelSvs("Sub"),
        backPanelDas("Sub"), {} });
    return rows;
}

class ClassFilesTest : public ClassInstanceTest
{
protected:
    // Every file through one record, as the start-up reads them.
    void readAll(bool reversed)
    {
        std::vector<std::string> texts = ReaderTest::descriptionTexts(QUILLON_PO_XML_DIR);
        if (reversed)
            std::reverse(texts.begin(), texts.end());
        for (const std::string& text : texts)
            parser.parseText(info, text);
    }

    // The ASSERT checks leave this function and not the test, so a class that fails early does not
    // keep the remaining rows from being compared.
    void expectClass(const ClassRow& row)
    {
        SCOPED_TRACE(row.file);
        // Checked first because the lines below use the id: at() throws for an id that was not
        // read, and instantiate() would build from it.
        ASSERT_EQ(getProcessingObjectClassId(row.className), row.classId);
        EXPECT_EQ(info.poClassNames.at(row.classId), row.className);
        VexObject& object = instantiate(row.classId, withAttributes(row.attributes));

        std::vector<std::uint16_t> svIds;
        object.getSVs(svIds, InternalAddress());
        // The equal count together with the lookup of each expected id catches an additional
        // variable that no row mentions.
        ASSERT_EQ(svIds.size(), row.svs.size());
        for (const SvRow& expected : row.svs) {
            SCOPED_TRACE(expected.name);
            SVBase* sv = object.getSV(expected.id, InternalAddress());
            EXPECT_EQ(sv->getName(), expected.name);
            EXPECT_EQ(sv->getClassId(), expected.classId);
            EXPECT_EQ(sv->getFlags(), expected.flags);
            EXPECT_EQ(sv->getInstanceFlags(), 7u);
            expectSameValue(sv->getAttributeByName("Min"), expected.min, "min");
            expectSameValue(sv->getAttributeByName("Max"), expected.max, "max");
            expectSameValue(sv->getAttributeByName("Default"), expected.defaultValue, "default");
            // Copied into plain strings to match the row's type. The order of the labels counts,
            // since a label's position is the value it stands for.
            const std::vector<VexString>& labels = sv->getEnumLabels();
            EXPECT_EQ(std::vector<std::string>(labels.begin(), labels.end()), expected.labels);
        }

        std::vector<std::uint32_t> daIds;
        object.getDeviceAbstractions(daIds);
        ASSERT_EQ(daIds.size(), row.das.size());
        for (const DaRow& expected : row.das) {
            SCOPED_TRACE(expected.name);
            DeviceAbstraction* da = object.getDeviceAbstraction(expected.id);
            EXPECT_EQ(da->getName(), expected.name);
            EXPECT_EQ(da->getTypeId(), expected.typeId);
            for (const auto& property : expected.properties)
                expectSameValue(da->getProperty(property.first, VexValue()), property.second, property.first);
            for (const std::string& size : expected.sizes) {
                const std::string name = size.substr(0, size.find(' '));
                const DAParameterBase* parameter = da->getParameter(da->getParameterId(name));
                // Rebuilds the row's text from the real width and height, so a failure prints both
                // sizes in the same form, such as "p_Q 12x1".
                EXPECT_EQ(
                    name + " " + std::to_string(parameter->getWidth()) + "x" + std::to_string(parameter->getHeight()),
                    size);
            }
        }
        EXPECT_EQ(bindings(object), row.bindings);
    }
};

class ProcessingObjectFiles : public ClassFilesTest, public testing::WithParamInterface<bool>
{
};

// Separate from the parameterised fixture so that its test runs once and not once per reading
// order.
class ProcessingObjectFileValues : public ClassFilesTest
{
};

} // namespace

TEST_P(ProcessingObjectFiles, EveryClassLoadsThroughOneRecordAndBuildsItsObjects)
{
    readAll(GetParam());
    EXPECT_EQ(ReaderTest::descriptionTexts(QUILLON_PO_XML_DIR).size(), 8u);
    // Eight texts and eight names mean that no class was lost and that none replaced another under
    // the same id.
    EXPECT_EQ(info.poClassNames.size(), 8u);
    EXPECT_TRUE(info.vdClassNames.empty());
    for (const ClassRow& row : classTable())
        expectClass(row);
}

INSTANTIATE_TEST_SUITE_P(Orders, ProcessingObjectFiles, testing::Bool(),
    [](const testing::TestParamInfo<bool>& order) { return order.param ? "Reversed" : "Sorted"; });

TEST_F(ProcessingObjectFileValues, TheFilesValuesReachTheirDeviceAbstractions)
{
    readAll(false);

    VexObject& delay = instantiate(1856, withAttributes({ { "NumChans", 1 }, { "MaxDelay", 50 } }));
    expectSameValue(delay.getSV(1, InternalAddress())->getAttributeByName("Max"), f(5000), "Amount's Max");

    VexObject& peq = instantiate(1850, withAttributes({ { "NumChans", 1 }, { "NumBands", 12 } }));
    // Id 9 is 10 * 0 + 9, the type of the first band; 119 below is 10 * 11 + 9, the type of the
    // twelfth.
    SVBase* firstType = peq.getSV(9, InternalAddress());
    EXPECT_EQ(firstType->getName(), "B_1_Type");
    firstType->setVexValue(uc(3), InternalAddress(), true);
    DeviceAbstraction* eq = peq.getDeviceAbstraction(1);
    // The value written is a label position, while the device abstraction holds a filter code: 3
    // becomes 4 here and 6 becomes 8 below. A value passed on unchanged would fail both checks.
    EXPECT_EQ(eq->getParameterDouble("p_Type", DAParameterIndex(0, 0)), 4.0) << "Lowpass -6 is filter code 4";
    SVBase* lastType = peq.getSV(119, InternalAddress());
    EXPECT_EQ(lastType->getName(), "B_12_Type");
    lastType->setVexValue(uc(6), InternalAddress(), true);
    EXPECT_EQ(eq->getParameterDouble("p_Type", DAParameterIndex(11, 0)), 8.0) << "Highpass -12 is filter code 8";

    // Every file begins with its declaration and ends its lines with CR LF.
    for (const std::string& text : ReaderTest::descriptionTexts(QUILLON_PO_XML_DIR)) {
        // rfind with position 0 can match at the very start alone, so a result of 0 means that the
        // text begins with the declaration.
        EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n", 0), 0u) << text;
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), std::count(text.begin(), text.end(), '\r')) << text;
    }
}
