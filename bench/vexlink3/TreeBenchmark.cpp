// Path resolution in a 5,000-parameter tree against std::map look-ups of the
// same paths, lower-cased in advance.
#include "services/FolderModificationService.h"
#include "tree/FolderModel.h"
#include "wire/CommandLineParser.h"

#include "RecordingRuntime.h"
#include "wire/Conversions.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <map>

using namespace Vexlink3;

namespace {

// The tree holds 50 * 100 = 5,000 parameters; changing either count changes the tree that all four
// benchmarks below share.
constexpr int Objects = 50;
constexpr int ParametersPerObject = 100;
constexpr int Lookups = 100000;

// Builds the tree and, alongside it, the paths to look up, so that no path text is assembled
// inside a timed loop.
struct TreeFixture
{
    FolderModel model { "Root", "", nullptr };
    std::vector<std::string> paths;

    TreeFixture()
    {
        model.AddFolderPath("Node", "", nullptr);
        // AddFolderPath is followed by a look-up of the same name to get at the new folder. The
        // result is dereferenced unchecked, so the name passed to both calls must agree.
        Folder& node = *model.FindFolder("Node", nullptr);
        for (int o = 0; o < Objects; ++o) {
            const std::string object = "Output_" + std::to_string(o);
            model.AddFolderPath(object, "", &node);
            Folder& folder = *model.FindFolder(object, &node);
            for (int p = 0; p < ParametersPerObject; ++p)
                folder.InsertParameter(
                    Parameter(nullptr, nullptr, "Channel_" + std::to_string(p) + "_Gain", "0", nullptr, true), nullptr);
        }
        // The strides 7 and 13 share no factor with 50 and 100, so neighbouring look-ups jump
        // between objects while still reaching every index. For i = 8, o is 56 % 50 = 6 and p is
        // 104 % 100 = 4, giving "/Node/Output_6/Channel_4_Gain". Both indexes depend on i modulo
        // 100 alone, so the sequence of paths repeats after 100 entries.
        for (int i = 0; i < Lookups; ++i) {
            const int o = (i * 7) % Objects;
            const int p = (i * 13) % ParametersPerObject;
            paths.push_back("/Node/Output_" + std::to_string(o) + "/Channel_" + std::to_string(p) + "_Gain");
        }
    }
};

// Built on the first call and kept until the program ends. Each benchmark calls it before its
// timed loop, which keeps construction out of the figures, and all of them see the same model.
TreeFixture& Tree()
{
    static TreeFixture fixture;
    return fixture;
}

void ResolvePaths(benchmark::State& state)
{
    TreeFixture& tree = Tree();
    std::string resolved;
    for (auto _ : state) {
        for (const std::string& path : tree.paths) {
            // The three results are reset for every path so that nothing carries over from the
            // previous look-up; the resolved string is shared by all of them.
            Parameter* parameter = nullptr;
            Attribute* attribute = nullptr;
            Folder* folder = nullptr;
            tree.model.LookupObjects(&path, nullptr, ConnectionHandle(), resolved, parameter, attribute, folder);
            benchmark::DoNotOptimize(parameter);
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * tree.paths.size()));
}
BENCHMARK(ResolvePaths)->Unit(benchmark::kMillisecond);

void BaselineMapOfLowerCasedPaths(benchmark::State& state)
{
    TreeFixture& tree = Tree();
    std::map<std::string, Parameter*> byPath;
    // Walks exactly the two levels the fixture built, objects under Node and then their
    // parameters, and keys each parameter by its lower-cased full path.
    for (Folder* object : tree.model.FindFolder("Node", nullptr)->GetFolders()) {
        for (Parameter* parameter : object->GetParameters())
            byPath[ToLowerClassic(parameter->GetPath())] = parameter;
    }
    std::vector<std::string> lowered;
    // Keys are prepared here with a closing slash, so the timed loop is left with the map search
    // alone. They must equal the lower-cased GetPath text exactly, as a miss would merely return
    // end() and be timed like a hit.
    for (const std::string& path : tree.paths)
        lowered.push_back(ToLowerClassic(path + "/"));
    for (auto _ : state) {
        for (const std::string& path : lowered) {
            auto it = byPath.find(path);
            benchmark::DoNotOptimize(it);
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * lowered.size()));
}
BENCHMARK(BaselineMapOfLowerCasedPaths)->Unit(benchmark::kMillisecond);

void RecursiveMultiGetIntoARecordingRuntime(benchmark::State& state)
{
    TreeFixture& tree = Tree();
    RecordingRuntime runtime;
    FolderModificationService service(&tree.model, runtime, nullptr, nullptr);
    const CommandLineParser parser;
    for (auto _ : state) {
        // Emptied each time so that after the loop the size is that of a single listing, which the
        // item count multiplies by the iterations.
        runtime.sent.clear();
        std::vector<std::string> tokens { "RMGet", "/" };
        auto* request = new RecursiveMultiGet();
        // Index 1 is the position of the "/" argument, behind the command name at index 0.
        request->Decode(tokens, 1);
        MessageSignalData data(runtime.stream, true, "RMGet^/", request, nullptr);
        service.ModifyValue(data);
        benchmark::DoNotOptimize(runtime.sent.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * runtime.sent.size()));
}
BENCHMARK(RecursiveMultiGetIntoARecordingRuntime)->Unit(benchmark::kMillisecond);

void BaselineConcatenatedListing(benchmark::State& state)
{
    TreeFixture& tree = Tree();
    std::vector<std::string> sent;
    std::vector<const Attribute*> elements;
    // A std::function, because the lambda has to call itself by name. It records each child before
    // descending, so parents precede their children, and the root passed in is not recorded.
    std::function<void(const Attribute&)> collect = [&](const Attribute& element) {
        for (Attribute* child : element.GetChildren()) {
            elements.push_back(child);
            collect(*child);
        }
    };
    collect(tree.model.GetRootFolder());
    for (auto _ : state) {
        sent.clear();
        // Only the text is built in the timed part; the tree walk was done once above. Each line
        // holds the path, the value, an empty field and the kind name, separated by carets.
        for (const Attribute* element : elements)
            sent.push_back("@RMGet^" + element->GetPath() + "^" + element->GetValueText(nullptr) + "^^"
                + element->GetKindName() + "\n");
        benchmark::DoNotOptimize(sent.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * sent.size()));
}
BENCHMARK(BaselineConcatenatedListing)->Unit(benchmark::kMillisecond);

} // namespace
