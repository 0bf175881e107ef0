// A class structure shaped like the largest class the devices describe
// (twelve bands of five labelled SVs, a DA sized by property scripts, ports
// and a layout), measured against the work it stands in for, in the same run:
// - cloning it against TinyXML parsing a text with one element per member;
// - building an object from it against compiling and running the same
//   expression texts with plain Lua;
// - writing and reading all its SVs against the same fields through the
//   stream primitives.
#include "FixtureDevice.h"

#include "definitions/AttributeDefinition.h"
#include "definitions/AttributeValueDefinition.h"
#include "definitions/DeviceAbstractionDefinition.h"
#include "definitions/EnumDefinition.h"
#include "definitions/FromInputDefinition.h"
#include "definitions/InputDefinition.h"
#include "definitions/LayoutDADefinition.h"
#include "definitions/LayoutDefinition.h"
#include "definitions/MemberGroup.h"
#include "definitions/OutputDefinition.h"
#include "definitions/PropertyInstanceDefinition.h"
#include "definitions/SVDefinition.h"
#include "definitions/ToOutputDefinition.h"
#include "definitions/VexObjectStructure.h"
#include "scripting/ScriptManager.h"
#include "values/VexMemoryStream.h"

#include <benchmark/benchmark.h>
#include <lua.hpp>
#include <tinyxml.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace TQ2;

namespace {

// Used both in the description text and for each object makeOne creates, so the two name the same
// class.
constexpr std::uint16_t classId = 700;

// One row for each SV that a band repeats. The group steps SV ids by 10 per band, so the ids here
// must span fewer than ten or neighbouring bands would collide. Twelve bands end at 125 at the
// most, clear of the ids 200 and 201 of the port gains.
struct BandSV
{
    std::uint16_t id;
    const char* name;
    const char* labels[3];
    // Null leaves the plain default of 0; otherwise the text becomes an attribute value named
    // "Default" on the SV.
    const char* defaultScript;
};

// Frequency is the only row with a script, and Built finds the overridden SVs by that name.
// Renaming the row, or giving another one a script, means changing the test there as well.
const BandSV bandSVs[] = {
    { 1, "Gain", { "Cut", "Flat", "Boost" }, nullptr },
    { 2, "Frequency", { "Low", "Mid", "High" }, "Band * 100" },
    { 3, "Q", { "Narrow", "Medium", "Wide" }, nullptr },
    { 4, "Type", { "Bell", "Shelf", "Notch" }, nullptr },
    { 5, "Bypass", { "Off", "On", "Auto" }, nullptr },
};

// The class and, element for element, the description it would be read from.
struct Shaped
{
    VexObjectStructure structure;
    std::string xml;

    // Builds the structure and its text side by side. Whatever is added to one must be added to
    // the other, or cloning and parsing would no longer be compared over the same members.
    Shaped()
    {
        std::ostringstream x;
        x << "<ProcessingObject Name=\"Eq12\" ClassID=\"" << classId << "\">\n";
        // The scripts further down refer to these two by name. Their defaults, 2 channels and 12
        // bands, set the size of a built object.
        structure.addMember(new AttributeDefinition<unsigned char>(10, "NumChans", 1, 8, 2));
        structure.addMember(new AttributeDefinition<unsigned char>(11, "NumBands", 1, 16, 12));
        x << "<Attribute ID=\"10\" Name=\"NumChans\" Type=\"UByte\" Min=\"1\" Max=\"8\" Default=\"2\"/>\n"
          << "<Attribute ID=\"11\" Name=\"NumBands\" Type=\"UByte\" Min=\"1\" Max=\"16\" Default=\"12\"/>\n";

        auto* in = new InputDefinition("In", 1);
        structure.addMember(in);
        in->addMember(
            new SVDefinition<short>(200, 0, "InputGain", "", SVFlagInPreset, SVInstanceEnabled, -100, 100, 0));
        x << "<Input Name=\"In\" Type=\"1\">\n<SV ID=\"200\" ClassID=\"0\" Name=\"InputGain\" Type=\"Word\" "
             "Flags=\"65536\" Min=\"-100\" Max=\"100\" Default=\"0\"/>\n</Input>\n";

        // The structure holds the five band definitions once; the number script NumBands says how
        // often they are repeated, 12 times by default, which gives 60 band SVs. "Band" is also
        // the variable that the Frequency script reads.
        auto* bands = new MemberGroup(MemberGroup::PerBand, 1, "Band", VexString("NumBands"), StartDelta(0, 10),
            StartDelta(), StartDelta(), StartDelta());
        structure.addMember(bands);
        x << "<PerBand ID=\"1\" Name=\"Band\" NumberScript=\"NumBands\" SVIDStart=\"0\" SVIDStep=\"10\">\n";
        for (const BandSV& sv : bandSVs) {
            // The range up to 2000 leaves room for the scripted default: Band * 100 reaches 1200
            // for a band number of 12.
            auto* definition = new SVDefinition<short>(sv.id, 0, sv.name, "", SVFlagInPreset,
                SVInstanceEnabled | SVInstanceUseMinOut | SVInstanceUseMaxOut, 0, 2000, 0);
            bands->addMember(definition);
            x << "<SV ID=\"" << sv.id << "\" ClassID=\"0\" Name=\"" << sv.name
              << "\" Type=\"Word\" Flags=\"65536\" Min=\"0\" Max=\"2000\" Default=\"0\">\n";
            for (const char* label : sv.labels) {
                definition->addMember(new EnumDefinition(label, false));
                x << "<Enum Value=\"" << label << "\"/>\n";
            }
            if (sv.defaultScript != nullptr) {
                definition->addMember(new AttributeValueDefinition("Default", sv.defaultScript));
                x << "<AttributeValue Name=\"Default\" Script=\"" << sv.defaultScript << "\"/>\n";
            }
            x << "</SV>\n";
        }
        x << "</PerBand>\n";

        // The division drops the low 16 bits of the parameter id and leaves the type. The text
        // below states that type as the literal 1002, so the two have to be changed together.
        auto* da = new DeviceAbstractionDefinition(1, FrameworkTest::FixtureClasses::PeqParameterId / 65536, "Eq");
        structure.addMember(da);
        // Both sizes come from scripts, so with the default attributes the Eq is 12 wide and 2
        // high.
        da->addMember(new PropertyInstanceDefinition<int>("width", 0, "NumBands"));
        da->addMember(new PropertyInstanceDefinition<int>("height", 0, "NumChans"));
        x << "<DeviceAbstraction ID=\"1\" Type=\"1002\" Name=\"Eq\">\n"
             "<LongProperty Name=\"width\" Script=\"NumBands\"/>\n<LongProperty Name=\"height\" Script=\"NumChans\"/>\n"
             "</DeviceAbstraction>\n";

        auto* out = new OutputDefinition("Out", 1);
        structure.addMember(out);
        out->addMember(
            new SVDefinition<short>(201, 0, "OutputGain", "", SVFlagInPreset, SVInstanceEnabled, -100, 100, 0));
        x << "<Output Name=\"Out\" Type=\"1\">\n<SV ID=\"201\" ClassID=\"0\" Name=\"OutputGain\" Type=\"Word\" "
             "Flags=\"65536\" Min=\"-100\" Max=\"100\" Default=\"0\"/>\n</Output>\n";

        // The layout refers to the ports and the device abstraction by the names given above, In,
        // Eq and Out; renaming one of those means renaming it here too.
        auto* layout = new LayoutDefinition(LayoutDefinition::SinglePath);
        structure.addMember(layout);
        layout->addMember(new FromInputDefinition("In", 1));
        layout->addMember(new LayoutDADefinition("Eq", "", "", 0, 0, "", ""));
        layout->addMember(new ToOutputDefinition("Out", 1));
        x << "<Layout Type=\"0\">\n<FromInput Name=\"In\" Type=\"1\"/>\n"
             "<LayoutDA Name=\"Eq\" InPort=\"\" OutPort=\"\" InPortOffset=\"0\" OutPortOffset=\"0\"/>\n"
             "<ToOutput Name=\"Out\" Type=\"1\"/>\n</Layout>\n";
        x << "</ProcessingObject>\n";
        xml = x.str();
    }
};

// Built on first use and shared by the benchmarks, which fetch it before their timed loops.
// Building's constructor already calls this, so the structure is finished first and destroyed
// last, and the objects pointing to it never outlive it.
Shaped& shaped()
{
    static Shaped instance;
    return instance;
}

// The copy is freed inside the loop, so the time covers cloning and destroying, just as the parse
// below includes destroying its document.
void BM_CloneStructure(benchmark::State& state)
{
    VexObjectStructure& structure = shaped().structure;
    for (auto _ : state) {
        std::unique_ptr<VexObjectStructure> copy(structure.clone());
        benchmark::DoNotOptimize(copy.get());
    }
}
BENCHMARK(BM_CloneStructure);

void BM_TinyXmlParseOfTheDescription(benchmark::State& state)
{
    const std::string& xml = shaped().xml;
    for (auto _ : state) {
        TiXmlDocument document;
        document.Parse(xml.c_str());
        benchmark::DoNotOptimize(document.RootElement());
    }
}
BENCHMARK(BM_TinyXmlParseOfTheDescription);

// A device with the shaped class filed, the script host started, and the
// expressions one build evaluates, written down by a first build.
class Building
{
public:
    // The script host and the device abstraction interface have to be ready before the first
    // build. That build runs with the recorder in place, which collects the expression texts for
    // the plain Lua baseline.
    Building()
    {
        ScriptManager::getInstance().initialise();
        device->getDAFactory().registerInterface(new DA_TarvikParamInterface());
        device->getNode().addVD(vd);
        vd->initialise(VexObjectSettings());
        Recorder recorder;
        ScriptManager::getInstance().setTestEvaluator(&recorder);
        buildOne(1);
        // The recorder is a local object, so the script host must let go of it before the
        // constructor returns.
        ScriptManager::getInstance().setTestEvaluator(nullptr);
        expressions = recorder.texts;
        // Takes the recorded object out again, so that the timed builds start from an empty VD.
        vd->deleteChildren();
    }

    // Files an object without initialising it, so that buildFreshObjects can time the initialising
    // alone. The object stays with the VD until deleteChildren; callers do not delete it.
    VexObject* makeOne(std::uint32_t id)
    {
        auto* object = new VexObject(id, classId, "Eq12", &shaped().structure);
        vd->addChild(object);
        return object;
    }
    VexObject* buildOne(std::uint32_t id)
    {
        VexObject* object = makeOne(id);
        object->initialise(VexObjectSettings());
        return object;
    }

    // Declared first, so the fixture classes are set up before the device and the VD that use
    // them, and are torn down after the device.
    FrameworkTest::FixtureClasses classes;
    std::unique_ptr<Device> device
        = std::make_unique<Device>(1, 1000, FrameworkTest::FixtureClasses::NodeClass, "Speaker");
    // A plain pointer: the constructor hands the VD to the device's node, and nothing here deletes
    // it.
    VD* vd = createVD(0, FrameworkTest::FixtureClasses::NodeClass, "Node");
    std::vector<std::string> expressions;

    // Answers as the class's variables would and, when recording, writes
    // down what it is asked.
    class Recorder : public TestExpressionEvaluator
    {
    public:
        // The texts are noted as complete Lua chunks that the baseline can load as they are:
        // "NumBands" becomes "return NumBands" here and "return (NumBands)" in the other two
        // methods. The fallback argument is ignored.
        double evaluateNumber(const VexString& expression, ScriptVariableContext* context, double) override
        {
            note("return ", expression, "");
            return answer(expression, context);
        }
        // The number is given as std::to_string writes it, so 12 becomes "12.000000".
        void evaluateString(const VexString& expression, ScriptVariableContext* context, VexString& text) override
        {
            note("return (", expression, ")");
            text = std::to_string(answer(expression, context));
        }
        // Answers with a number in every case and leaves the text argument untouched.
        bool evaluate(const VexString& expression, ScriptVariableContext* context, VexString&, double& number) override
        {
            note("return (", expression, ")");
            number = answer(expression, context);
            return true;
        }
        std::vector<std::string> texts;
        // Switched off for the timed build without the script host, so that storing texts does not
        // add to its time.
        bool recording = true;

    private:
        void note(const char* prefix, const VexString& expression, const char* suffix)
        {
            if (recording)
                texts.push_back(prefix + expression + suffix);
        }
        // Looks for a variable whose name is the whole expression, from the given context outwards
        // through its parents. "NumBands" therefore yields its real value and the object keeps its
        // twelve bands, while "Band * 100" names no variable and yields 1.
        static double answer(const VexString& expression, ScriptVariableContext* context)
        {
            for (ScriptVariableContext* c = context; c != nullptr; c = c->getParentContext())
                if (c->hasVariable(expression))
                    return c->getVariable(expression).toDouble();
            return 1.0;
        }
    };
};

// The first call does the recording build, so the benchmarks make it before their loops start.
Building& building()
{
    static Building instance;
    return instance;
}

// Each round builds into a fresh object; making and filing it is not timed.
void buildFreshObjects(benchmark::State& state, Building& b)
{
    std::uint32_t id = 1;
    for (auto _ : state) {
        state.PauseTiming();
        // Removing the previous round's object keeps the VD from growing, and the rising id gives
        // each new object its own.
        b.vd->deleteChildren();
        VexObject* object = b.makeOne(id++);
        state.ResumeTiming();
        object->initialise(VexObjectSettings());
    }
    // The last round's object is still filed; it goes here so that the next benchmark finds the VD
    // empty.
    b.vd->deleteChildren();
}

void BM_InstantiateIntoAFreshObject(benchmark::State& state)
{
    Building& b = building();
    buildFreshObjects(state, b);
    // The number of expressions the recording build evaluated, which is also how many the plain
    // Lua baseline runs in each round.
    state.counters["expressions"] = static_cast<double>(b.expressions.size());
}
BENCHMARK(BM_InstantiateIntoAFreshObject);

// The same build with the expressions answered in place of the script host:
// what the build costs besides its scripts.
void BM_InstantiateWithoutTheScriptHost(benchmark::State& state)
{
    Building& b = building();
    Building::Recorder answers;
    answers.recording = false;
    // Set outside the loop, so that switching is not timed, and cleared again below before the
    // local evaluator goes out of scope.
    ScriptManager::getInstance().setTestEvaluator(&answers);
    buildFreshObjects(state, b);
    ScriptManager::getInstance().setTestEvaluator(nullptr);
}
BENCHMARK(BM_InstantiateWithoutTheScriptHost);

// The one incremental collector step the script host takes per evaluation,
// on its own: what it adds to each expression of a build whatever else the
// host does.
void BM_CollectorStepOfTheScriptHost(benchmark::State& state)
{
    // Called for its effect alone: it starts the script host and runs a build, so the Lua state
    // exists and has been used.
    building();
    lua_State* lua = ScriptManager::getInstance().getMachine().getLuaState();
    for (auto _ : state)
        benchmark::DoNotOptimize(lua_gc(lua, LUA_GCSTEP, 1));
}
BENCHMARK(BM_CollectorStepOfTheScriptHost);

// Each round compiles and runs every recorded text anew, in a Lua state of its own that shares
// nothing with the script host.
void BM_PlainLuaOfTheSameExpressions(benchmark::State& state)
{
    const std::vector<std::string>& expressions = building().expressions;
    lua_State* lua = luaL_newstate();
    luaL_openlibs(lua);
    // The variables need some number, since arithmetic on an unset global is an error in Lua. The
    // value itself does not matter here: with 2, "Band * 100" simply gives 200.
    for (const char* name : { "NumChans", "NumBands", "Band" }) {
        lua_pushnumber(lua, 2);
        lua_setglobal(lua, name);
    }
    for (auto _ : state) {
        for (const std::string& text : expressions) {
            luaL_loadbuffer(lua, text.data(), text.size(), "expression");
            lua_pcall(lua, 0, 1, 0);
            benchmark::DoNotOptimize(lua_tonumber(lua, -1));
            // Takes the result off again; without this the Lua stack would grow by one value per
            // expression.
            lua_pop(lua, 1);
        }
    }
    lua_close(lua);
}
BENCHMARK(BM_PlainLuaOfTheSameExpressions);

// One built object, its SVs, and its structure.
struct Built
{
    // The object is filed in the VD that Building shares, and buildFreshObjects empties that VD.
    // The benchmarks using this must therefore come after the ones building fresh objects, as they
    // do in the order of registration; otherwise the object and SV pointers would dangle.
    Built()
        : object(building().buildOne(2))
        , structure(const_cast<VexObjectStructure&>(dynamic_cast<const VexObjectStructure&>(*object->getStructure())))
    {
        // ids, svs, names and overridden run in parallel: one index means the same SV in all four.
        object->getSVs(ids, internalRequester);
        for (std::uint16_t id : ids) {
            svs.push_back(object->getSV(id, internalRequester));
            names.push_back(svs.back()->getName());
            // A default set by a script gives the SV an override of its own.
            overridden.push_back(names.back().find("Frequency") != VexString::npos);
        }
    }
    // Must stay declared before structure, whose initialiser reads it.
    VexObject* object;
    VexObjectStructure& structure;
    std::vector<std::uint16_t> ids;
    std::vector<SVBase*> svs;
    std::vector<VexString> names;
    std::vector<bool> overridden;
};

Built& built()
{
    static Built instance;
    return instance;
}

// Each SV read back is a new object owned by the loop, so the time includes making and freeing it.
void BM_WriteAndReadAllSVs(benchmark::State& state)
{
    Built& b = built();
    VexMemoryStream stream(4096);
    for (auto _ : state) {
        // The stream is reused; clearing it makes reading start at this round's first SV and keeps
        // the bytes counter at the size of one round.
        stream.clear();
        for (SVBase* sv : b.svs)
            b.structure.writeSv(stream, sv);
        for (std::size_t i = 0; i < b.svs.size(); ++i) {
            std::unique_ptr<SVBase> sv(b.structure.readSv(stream));
            benchmark::DoNotOptimize(sv.get());
        }
    }
    state.counters["svs"] = static_cast<double>(b.svs.size());
    state.counters["bytes"] = static_cast<double>(stream.size());
}
BENCHMARK(BM_WriteAndReadAllSVs);

// The same fields, primitive by primitive: definition id, SV id, the name,
// the alias flag, instance flags, four group numbers, the value, the
// override flag and, where there is one, the override's three values.
void BM_TheSameFieldsThroughStreamPrimitives(benchmark::State& state)
{
    Built& b = built();
    VexMemoryStream stream(4096);
    for (auto _ : state) {
        stream.clear();
        for (std::size_t i = 0; i < b.ids.size(); ++i) {
            const std::uint16_t id = b.ids[i];
            // Most values are mere fillers, as only the kind and order of the fields matter for
            // the time. The name is the SV's real one, because its length affects the cost.
            stream.writeULong(id);
            stream.writeUWord(id);
            stream.writeUByte(1);
            stream.writeString(b.names[i]);
            stream.writeUByte(0);
            stream.writeUWord(7);
            for (int i = 0; i < 4; ++i)
                stream.writeULong(0);
            stream.writeWord(static_cast<short>(id));
            // The flag comes before the optional values so that the reader knows whether three
            // more words follow, as they do for the Frequency SVs.
            stream.writeUByte(b.overridden[i] ? 1 : 0);
            if (b.overridden[i])
                for (int j = 0; j < 3; ++j)
                    stream.writeWord(0);
        }
        // One string serves all the reads, so its storage can be reused from name to name.
        VexString name;
        // The reads must follow the writes above field by field, in the same order and widths; one
        // mismatch would shift everything after it.
        for (std::size_t i = 0; i < b.ids.size(); ++i) {
            benchmark::DoNotOptimize(stream.readULong());
            benchmark::DoNotOptimize(stream.readUWord());
            benchmark::DoNotOptimize(stream.readUByte());
            stream.readString(name);
            benchmark::DoNotOptimize(name.data());
            benchmark::DoNotOptimize(stream.readUByte());
            benchmark::DoNotOptimize(stream.readUWord());
            for (int j = 0; j < 4; ++j)
                benchmark::DoNotOptimize(stream.readULong());
            benchmark::DoNotOptimize(stream.readWord());
            if (stream.readUByte() != 0)
                for (int j = 0; j < 3; ++j)
                    benchmark::DoNotOptimize(stream.readWord());
        }
    }
    state.counters["bytes"] = static_cast<double>(stream.size());
}
BENCHMARK(BM_TheSameFieldsThroughStreamPrimitives);

} // namespace

// Supplies the main function. The function-local fixtures above are built when a benchmark first
// asks for them, not at program start.
BENCHMARK_MAIN();
