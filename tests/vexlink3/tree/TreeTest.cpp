/*
 * Checks the tree of folders, parameters and attributes: path text, lookup, dump format, and the
 * order in which the tree calls its stores and its change sink. The lookup and dump tests share a
 * fixture with a ready-made sample tree. The value tests build their own model and attach
 * recording doubles that append to one CallLog, so a comparison with the expected list also proves
 * how store calls and sink calls interleave. Such a test clears the log after its set-up, because
 * lists are compared whole.
 */
#include "tree/FolderModel.h"
#include "tree/TreePath.h"

#include "CommaDecimalLocale.h"

#include "../support/SampleTree.h"

#include <gtest/gtest.h>

using namespace Vexlink3;
using Calls = std::vector<std::string>;

namespace {

// Records, in one list, what the tree asks of its stores and its sink.
struct CallLog
{
    Calls calls;
    // The answer RecordingSink gives to the next change; false makes it refuse.
    bool approve = true;
};

// A store that writes its calls into the shared log and keeps the text in memory. LoadText and
// ApplyText are not logged, so they never appear in an expected list.
class RecordingStore final : public IStorageElement
{
public:
    RecordingStore(CallLog& log, std::string name)
        : m_log(log)
        , m_name(std::move(name))
    { }
    // The store frees itself here, so its user must call Release and not delete it. The log line
    // comes first because it needs the members.
    void Release() override
    {
        m_log.calls.push_back("Release " + m_name);
        delete this;
    }
    void StoreText(const std::string& text, const char*) override
    {
        m_log.calls.push_back("StoreText " + m_name + " " + text);
        m_text = text;
    }
    std::string LoadText(const char*) override { return m_text; }
    std::string ApplyText(const std::string& text, const char*) override { return text; }
    std::string ConvertText(const std::string& text, const char*) override
    {
        m_log.calls.push_back("ConvertText " + m_name + " " + text);
        return text;
    }

private:
    CallLog& m_log;
    std::string m_name;
    std::string m_text;
};

// Hands out a new store per element, named after it; whoever receives the store ends it with
// Release.
class RecordingFactory : public IStorageElementFactory
{
public:
    explicit RecordingFactory(CallLog& log)
        : m_log(log)
    { }
    IStorageElement* CreateStorageElement(Attribute& element) override
    {
        return new RecordingStore(m_log, element.GetName());
    }

private:
    CallLog& m_log;
};

// Logs questions, changes and destructions. Additions and removals stay silent, so an expected
// list says nothing about them.
class RecordingSink : public IAttributeChangeSink
{
public:
    explicit RecordingSink(CallLog& log)
        : m_log(log)
    { }
    bool ApproveChange(Attribute& element, const std::string&, const std::string& text) override
    {
        m_log.calls.push_back("Approve " + element.GetName() + " " + text);
        return m_log.approve;
    }
    int OnValueChanged(Attribute& element, const std::string& before, const std::string& after, bool) override
    {
        m_log.calls.push_back("Changed " + element.GetName() + " " + before + "->" + after);
        return 0;
    }
    void OnAdded(Attribute&) override { }
    void OnRemoved(Attribute&) override { }
    // The path is read while the element is ending, so the logged text shows whether its parents
    // were still in place.
    void OnDestroyed(Attribute& element) override { m_log.calls.push_back("Destroyed " + element.GetPath()); }

private:
    CallLog& m_log;
};

// Node with attribute Min, parameter Gain (attribute Max), sensor Level,
// logic Mode and sub-folder Peq holding parameter Q.
class TreeTest : public ::testing::Test
{
protected:
    TreeTest()
    {
        Vexlink3Test::AddSampleNode(model, "").InsertParameter(
            Logic(nullptr, nullptr, "Mode", "On", nullptr, true), nullptr);
    }

    // Dereferences without a check, so it may be used only while the model holds a folder called
    // Node.
    Folder& Node() { return *model.FindFolder("Node", nullptr); }

    FolderModel model { "Root", "RunFolderNavigator", nullptr };
};

} // namespace

TEST(TreePath, NormaliseAndSplit)
{
    struct Case
    {
        const char* path;
        const char* normalised;
        std::vector<std::string> segments;
    };
    // Normalising resolves dots, while splitting keeps them as segments: in "/a/./b/../c" the "."
    // vanishes and ".." cancels "b", leaving "/a/c/". A ".." at the root stays there. A doubled
    // leading slash survives as an empty first segment, and the first character is dropped
    // whatever it is, so "xNode" reads as "/Node/".
    const Case cases[] = {
        { "/a/./b/../c", "/a/c/", { "a", ".", "b", "..", "c" } },
        { "/..", "/", { ".." } },
        { "/", "/", {} },
        { "//Node/Output Gain", "//Node/Output Gain/", { "", "Node", "Output Gain" } },
        { "/Node/Gain/", "/Node/Gain/", { "Node", "Gain" } },
        { "xNode", "/Node/", { "Node" } },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NormalizePath(c.path), c.normalised) << c.path;
        EXPECT_EQ(SplitPath(c.path), c.segments) << c.path;
    }
    // The leaf is found without a closing slash on the path.
    EXPECT_EQ(PathLeafName("/Node/Gain"), "Gain");
    EXPECT_EQ(MakeTabs(2), "\t\t");
}

TEST_F(TreeTest, ResolveTable)
{
    // A sub-folder and a parameter of one name: the folder wins.
    model.AddFolderPath("Level", "", &Node());
    struct Case
    {
        const char* path;
        LookupResult result;
        const char* found;
    };
    // Names match in any case, but the path found has the case of the stored names. In these rows
    // the kind of a miss follows from how many segments are left unresolved: one gives
    // AttributeNotFound ("/Node/Missing/"), two ParameterNotFound ("/Node/Missing/Min/") and three
    // FolderNotFound ("/Missing/x/y/"). The empty segment of "//Node" counts too, which makes two.
    const Case cases[] = {
        { "/", FolderFound, "/" },
        { "/Node/", FolderFound, "/Node/" },
        { "/NODE/gain/", ParameterFound, "/Node/Gain/" },
        { "/Node/Gain/MAX/", AttributeFound, "/Node/Gain/Max/" },
        { "/Node/Min/", AttributeFound, "/Node/Min/" },
        { "/Node/Level/", FolderFound, "/Node/Level/" },
        { "/Node/Missing/Min/", ParameterNotFound, nullptr },
        { "/Node/Gain/Missing/", AttributeNotFound, nullptr },
        { "/Node/Missing/", AttributeNotFound, nullptr },
        { "/Missing/x/y/", FolderNotFound, nullptr },
        { "//Node/Output Gain", FolderNotFound, nullptr },
        { "//Node", ParameterNotFound, nullptr },
        { "/..", FolderFound, "/" },
        { "/Node/Peq/../Gain", ParameterFound, "/Node/Gain/" },
    };
    for (const Case& c : cases) {
        std::string resolved;
        Parameter* parameter = nullptr;
        Attribute* attribute = nullptr;
        Folder* folder = nullptr;
        const std::string path = c.path;
        const LookupResult result
            = model.LookupObjects(&path, nullptr, ConnectionHandle(), resolved, parameter, attribute, folder);
        EXPECT_EQ(result, c.result) << c.path;
        // A miss has no object whose path could be compared.
        if (c.found == nullptr)
            continue;
        // Takes the most specific object that was set, because the folder or parameter around a
        // found attribute may be filled in as well.
        const Attribute* element = attribute != nullptr ? attribute
            : parameter != nullptr                      ? static_cast<Attribute*>(parameter)
                                                        : folder;
        ASSERT_NE(element, nullptr) << c.path;
        EXPECT_EQ(element->GetPath(), c.found) << c.path;
    }
}

namespace {

// Knows a single connection and its current folder; any other handle gets the shared empty
// context.
class OneFolderProvider : public IConnectionContextProvider
{
public:
    ConnectionContext GetConnectionContext(ConnectionHandle connection) override
    {
        if (connection != known)
            return SharedEmptyContext();
        ConnectionContext context;
        context.currentFolder = folder;
        return context;
    }
    std::vector<ConnectionContext> GetConnectionContexts() override { return {}; }
    bool SetCurrentFolder(ConnectionHandle, Folder*) override { return false; }
    bool SetAckEnabled(ConnectionHandle, bool) override { return false; }
    bool IsAckEnabled(ConnectionHandle) override { return true; }

    // A fresh handle, so a later call of Next stands for a connection this provider does not know.
    ConnectionHandle known = ConnectionHandle::Next();
    Folder* folder = nullptr;
};

} // namespace

TEST_F(TreeTest, RelativePathsStartAtTheCurrentFolderOrTheRoot)
{
    OneFolderProvider provider;
    provider.folder = &Node();
    std::string resolved;
    Parameter* parameter = nullptr;
    Attribute* attribute = nullptr;
    Folder* folder = nullptr;
    // Without a leading slash the lookup starts at the connection's current folder, here Node.
    const std::string gain = "Gain";
    EXPECT_EQ(
        model.LookupObjects(&gain, &provider, provider.known, resolved, parameter, attribute, folder), ParameterFound);
    EXPECT_EQ(resolved, "/Node/Gain/");
    // A null path means the current folder itself.
    EXPECT_EQ(
        model.LookupObjects(nullptr, &provider, provider.known, resolved, parameter, attribute, folder), FolderFound);
    EXPECT_EQ(folder, &Node());
    // A connection without a context (a datagram) resolves from the root.
    const std::string node = "Node";
    EXPECT_EQ(model.LookupObjects(&node, &provider, ConnectionHandle::Next(), resolved, parameter, attribute, folder),
        FolderFound);
    EXPECT_EQ(resolved, "/Node/");
    // The lookup for an unknown connection must leave the context shared by all such connections
    // empty.
    EXPECT_TRUE(SharedEmptyContext().IsEmpty());
}

TEST_F(TreeTest, DumpIsByteExact)
{
    // Takes out the fixture's extra parameter, so the first dump covers the plain sample node.
    Node().DeleteParameter("Mode");
    // Without recursion a sub-folder is one line that shows its value even when that is empty:
    // "Peq" is followed by "". The recursive dump below leaves an empty value out.
    EXPECT_EQ(Node().Dump(1, false),
        "<Object> \"Node\"\n"
        "\t<Attribute> \"Min\" \"0\"\n"
        "\t<Parameter> \"Gain\" \"0\"\n"
        "\t\t<Attribute> \"Max\" \"10\"\n"
        "\t<Sensor> \"Level\" \"5\"\n"
        "\t<Object> \"Peq\" \"\"\n");
    // The quote inside the value must come out escaped, as a\"b.
    Node().InsertParameter(Logic(nullptr, nullptr, "Mode", "a\"b", nullptr, true), nullptr);
    Node().InsertAttribute(Attribute(nullptr, nullptr, "Empty", "", nullptr, true), nullptr);
    // Recursive: a folder's own attribute lines keep one tab at any depth.
    EXPECT_EQ(model.GetRootFolder().Dump(1, true),
        "<Object> \"Root\" \"RunFolderNavigator\"\n"
        "\t<Object> \"Node\"\n"
        "\t<Attribute> \"Empty\"\n"
        "\t<Attribute> \"Min\" \"0\"\n"
        "\t\t<Parameter> \"Gain\" \"0\"\n"
        "\t\t\t<Attribute> \"Max\" \"10\"\n"
        "\t\t<Sensor> \"Level\" \"5\"\n"
        "\t\t<Parameter> \"Mode\" \"a\\\"b\"\n"
        "\t\t<Object> \"Peq\"\n"
        "\t\t\t<Parameter> \"Q\" \"1.4\"\n");
}

TEST_F(TreeTest, KindNamesAndNamesKeepTheirCase)
{
    // Searching ignores case, while the name given back below keeps the case it was inserted with.
    EXPECT_EQ(Node().FindParameter("LEVEL")->GetKindName(), "Sensor");
    EXPECT_EQ(Node().FindParameter("mode")->GetKindName(), "Logic");
    EXPECT_EQ(Node().FindParameter("Gain")->GetKindName(), "Parameter");
    EXPECT_EQ(Node().GetKindName(), "Object");
    EXPECT_EQ(Node().FindAttribute("min")->GetKindName(), "Attribute");
    EXPECT_EQ(Node().FindParameter("gain")->GetName(), "Gain");
    // The relation runs one way, from the inner folder to the one around it.
    EXPECT_TRUE(Node().IsWithin(&model.GetRootFolder()));
    EXPECT_FALSE(model.GetRootFolder().IsWithin(&Node()));
}

TEST(TreeValues, SetValueTextCallOrder)
{
    // Declared ahead of the model, so that it outlives the stores and elements that still write to
    // it when the model is destroyed.
    CallLog log;
    RecordingFactory factory(log);
    RecordingSink sink(log);
    FolderModel model("Root", "", &factory);
    model.SetChangeSink(&sink);
    Folder& root = model.GetRootFolder();
    // The template tells the sink of its own end too: it has no parent yet.
    Parameter& stored = root.InsertParameter(Parameter(nullptr, &sink, "Gain", "1", nullptr, true), nullptr);
    // InsertParameter keeps a copy: the copy writes "1" to its new store, then the temporary ends.
    // Without a parent its path is just "/".
    EXPECT_EQ(log.calls, (Calls { "StoreText Gain 1", "Destroyed /" }));
    EXPECT_FALSE(stored.IsLocalValue());

    struct Step
    {
        const char* text;
        bool approve;
        Calls calls;
        const char* value;
    };
    // The full order is convert, ask, store, tell. The steps build on each other: the first leaves
    // "2", which is the old value in the second, and the refusal in the third stops before the
    // store, so "2" remains.
    const Step steps[] = {
        { "2", true, { "ConvertText Gain 2", "Approve Gain 2", "StoreText Gain 2", "Changed Gain 1->2" }, "2" },
        // Unchanged text with a store: asked and told, not stored.
        { "2", true, { "ConvertText Gain 2", "Approve Gain 2", "Changed Gain 2->2" }, "2" },
        { "3", false, { "ConvertText Gain 3", "Approve Gain 3" }, "2" },
    };
    for (const Step& step : steps) {
        log.calls.clear();
        log.approve = step.approve;
        // The steps share one parameter, so their order matters.
        stored.SetValueText(step.text, nullptr, true);
        EXPECT_EQ(log.calls, step.calls) << step.text;
        EXPECT_EQ(stored.GetValueText(nullptr), step.value);
    }

    // Without a store an unchanged text calls nothing.
    Attribute& local = root.InsertAttribute(Attribute(nullptr, &sink, "Min", "0", nullptr, true), nullptr);
    log.calls.clear();
    log.approve = true;
    // With the text unchanged and no store, not even the sink is asked. The change to "1"
    // afterwards is asked and told, with no convert or store call.
    local.SetValueText("0", nullptr, true);
    EXPECT_TRUE(log.calls.empty());
    local.SetValueText("1", nullptr, false);
    EXPECT_EQ(log.calls, (Calls { "Approve Min 1", "Changed Min 0->1" }));
    EXPECT_EQ(local.GetValueText(nullptr), "1");
}

TEST(TreeValues, ReplacingInsertionsDestroyChildrenFirst)
{
    CallLog log;
    RecordingSink sink(log);
    FolderModel model("Root", "", nullptr);
    model.SetChangeSink(&sink);
    model.AddFolderPath("Node", "", nullptr);
    Folder& node = *model.FindFolder("Node", nullptr);
    Parameter gain(nullptr, &sink, "Gain", "0", nullptr, true);
    // The attribute travels with the parameter when that is copied into the node, which gives the
    // replacement below a child to destroy.
    gain.InsertAttribute(Attribute(nullptr, &sink, "Max", "10", nullptr, true), nullptr);
    node.InsertParameter(gain, nullptr);
    model.AddFolderPath("Peq", "", &node);
    // Drops what the temporaries above logged when they ended.
    log.calls.clear();

    // A parameter of an existing name replaces the old one, deleted first.
    node.InsertParameter(Parameter(nullptr, nullptr, "GAIN", "1", nullptr, true), nullptr);
    // The attribute ends before its parameter, while the full path can still be read. The new
    // parameter and its template have no sink, so nothing of theirs is logged.
    EXPECT_EQ(log.calls, (Calls { "Destroyed /Node/Gain/Max/", "Destroyed /Node/Gain/" }));
    // Attached by hand, so that the end of this parameter is logged when its folder is replaced.
    node.FindParameter("gain")->SetChangeSink(&sink);
    // The new spelling replaces the old one along with the element.
    EXPECT_EQ(node.FindParameter("gain")->GetName(), "GAIN");

    // A folder of an existing name: the old one goes after the copy is made.
    Folder replacement(nullptr, "Node", "new", nullptr, true);
    // Null value data does not wipe the text: the copy in the tree still reads "new" below.
    replacement.SetValueData(nullptr, 0);
    log.calls.clear();
    model.GetRootFolder().InsertFolder(replacement, nullptr).SetChangeSink(&sink);
    // The old folder's parameter goes first, then its sub-folder, then the folder itself.
    // Replacing does not merge: what the old folder held is lost with it.
    EXPECT_EQ(log.calls, (Calls { "Destroyed /Node/GAIN/", "Destroyed /Node/Peq/", "Destroyed /Node/" }));
    EXPECT_EQ(model.FindFolder("node", nullptr)->GetValueText(nullptr), "new");
}

TEST(TreeValues, NamesIgnoreACommaDecimalLocale)
{
    QUILLON_USE_COMMA_DECIMAL_LOCALE();
    FolderModel model("Root", "", nullptr);
    model.AddFolderPath("INPUT", "", nullptr);
    // Folding "INPUT" to "input" must give the same result under any global locale.
    EXPECT_NE(model.FindFolder("input", nullptr), nullptr);
}
