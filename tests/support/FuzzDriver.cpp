// The main of a fuzz entry point built without libFuzzer (the ordinary test
// build): runs every input of the given corpus folders and files, then a
// mutation pass with a fixed seed, so a test run covers the same ground each
// time. Arguments: folders or files, -runs=N (mutated inputs, default 0),
// -seed=S (default 1), -max_len=L (default 4096).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

// Defined by the harness that is linked with this main. Its return value is not used; a finding
// shows when the harness ends the process.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

using Input = std::vector<std::uint8_t>;

// A file that cannot be opened yields an empty input, not an error.
Input readFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return Input(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Folders are read one level deep, and anything that is not a folder is taken as a single file.
void collect(const std::filesystem::path& path, std::vector<Input>& inputs)
{
    if (!std::filesystem::is_directory(path)) {
        inputs.push_back(readFile(path));
        return;
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(path)) {
        if (entry.is_regular_file())
            files.push_back(entry.path());
    }
    // Folder iteration has no fixed order. Mutations pick inputs by index, so without sorting the
    // same seed could give other inputs on another machine.
    std::sort(files.begin(), files.end());
    for (const auto& file : files)
        inputs.push_back(readFile(file));
}

// A few of libFuzzer's own mutations: enough to walk off the seeds' paths.
class Mutator
{
public:
    Mutator(std::uint32_t seed, std::size_t maxLength)
        : m_random(seed)
        , m_maxLength(maxLength)
    { }

    // Applies one to four steps to a copy of a random corpus entry. The length is cut only at the
    // end, so an input may outgrow the limit between steps.
    Input mutate(const std::vector<Input>& corpus)
    {
        Input input = corpus.empty() ? Input() : corpus[below(corpus.size())];
        const std::size_t steps = 1 + below(4);
        for (std::size_t i = 0; i < steps; ++i)
            step(input, corpus);
        if (input.size() > m_maxLength)
            input.resize(m_maxLength);
        return input;
    }

private:
    // A number from 0 to n - 1; zero is answered apart because the remainder would divide by it.
    std::size_t below(std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(m_random() % n); }

    std::uint8_t interesting()
    {
        static const std::uint8_t bytes[] = { 0, 1, 0x7F, 0x80, 0xFF, '\n', '\r', '^', '{', '}', '"', '/', '0', '9' };
        return bytes[below(sizeof bytes)];
    }

    void step(Input& input, const std::vector<Input>& corpus)
    {
        // An empty input has no byte to change, so it can only take the insertion of case 0. This
        // also covers an input that an earlier step erased completely.
        switch (below(input.empty() ? 1 : 7)) {
        case 0:
            // The + 1 lets the new byte land after the last one as well.
            input.insert(input.begin() + static_cast<std::ptrdiff_t>(below(input.size() + 1)),
                below(2) ? interesting() : static_cast<std::uint8_t>(m_random()));
            break;
        case 1:
            input[below(input.size())] ^= static_cast<std::uint8_t>(1u << below(8));
            break;
        case 2:
            input[below(input.size())] = below(2) ? interesting() : static_cast<std::uint8_t>(m_random());
            break;
        case 3: {
            // Removes 1 to 16 bytes without passing the end: with 10 bytes and at = 8, below(2)
            // gives 0 or 1, so the erased range ends at 9 or 10.
            const std::size_t at = below(input.size());
            input.erase(input.begin() + static_cast<std::ptrdiff_t>(at),
                input.begin()
                    + static_cast<std::ptrdiff_t>(at + 1 + below(std::min<std::size_t>(16, input.size() - at))));
            break;
        }
        case 4: { // repeat a piece
            const std::size_t at = below(input.size());
            const std::size_t length = 1 + below(std::min<std::size_t>(64, input.size() - at));
            // The piece is copied out first, since a vector must not be given iterators into
            // itself to insert.
            const Input piece(input.begin() + static_cast<std::ptrdiff_t>(at),
                input.begin() + static_cast<std::ptrdiff_t>(at + length));
            input.insert(
                input.begin() + static_cast<std::ptrdiff_t>(below(input.size() + 1)), piece.begin(), piece.end());
            break;
        }
        case 5: { // splice in a piece of another input
            const Input& other = corpus[below(corpus.size())];
            if (other.empty())
                break;
            const std::size_t at = below(other.size());
            const std::size_t length = 1 + below(other.size() - at);
            input.insert(input.begin() + static_cast<std::ptrdiff_t>(below(input.size() + 1)),
                other.begin() + static_cast<std::ptrdiff_t>(at),
                other.begin() + static_cast<std::ptrdiff_t>(at + length));
            break;
        }
        default: { // an ASCII number where a digit was
            // The number goes in before this byte and nothing is removed. About half the time it
            // is below 100, otherwise a full 32-bit value.
            const std::size_t at = below(input.size());
            const std::string number = std::to_string(below(2) ? below(100) : m_random());
            input.insert(input.begin() + static_cast<std::ptrdiff_t>(at), number.begin(), number.end());
        }
        }
    }

    std::mt19937 m_random;
    std::size_t m_maxLength;
};

// Leaves value alone unless the argument starts with name. Text without digits after the name
// counts as 0.
bool option(const char* argument, const char* name, unsigned long& value)
{
    const std::size_t length = std::strlen(name);
    if (std::strncmp(argument, name, length) != 0)
        return false;
    value = std::strtoul(argument + length, nullptr, 10);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    unsigned long runs = 0;
    unsigned long seed = 1;
    unsigned long maxLength = 4096;
    std::vector<Input> corpus;
    for (int i = 1; i < argc; ++i) {
        if (option(argv[i], "-runs=", runs) || option(argv[i], "-seed=", seed)
            || option(argv[i], "-max_len=", maxLength))
            continue;
        // Anything else with a leading dash is refused, so a mistyped option is not taken for a
        // path.
        if (argv[i][0] == '-') {
            std::fprintf(stderr, "unknown option %s\n", argv[i]);
            return 2;
        }
        collect(argv[i], corpus);
    }
    // Runs after all arguments are parsed, so options may follow the folders. Corpus inputs go in
    // whole, whatever -max_len says.
    for (const Input& input : corpus)
        LLVMFuzzerTestOneInput(input.data(), input.size());
    Mutator mutator(static_cast<std::uint32_t>(seed), maxLength);
    // Mutated inputs are not added to the corpus, so each one starts from an original input.
    for (unsigned long i = 0; i < runs; ++i) {
        const Input input = mutator.mutate(corpus);
        LLVMFuzzerTestOneInput(input.data(), input.size());
    }
    std::printf("%zu inputs and %lu mutations run\n", corpus.size(), runs);
    return 0;
}
