// Texts from files and peers read by parseJson, against Qt's own reader on
// the same shape and size, up to the 16 MiB a document may take. Where
// members of one name hold objects Qt leaks what they replace, so Qt reads
// a twin text there: the same bytes with the replaced members' names made
// distinct by one character.
#include "core/JsonParser.h"

#include <QtCore/QByteArray>
#include <QtCore/QJsonDocument>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <tuple>

namespace {

enum Shape
{
    Flat,
    Deep,
    WideArray,
    ManyRepeats,
    NestedRepeats,
    EscapedNames
};

const char* shapeName(int shape)
{
    static const char* const names[]
        = { "flat", "deep", "wide_array", "many_repeats", "nested_repeats", "escaped_names" };
    return names[shape];
}

// n as eight digits.
std::string digits(long n)
{
    char text[16];
    std::snprintf(text, sizeof text, "%08ld", n % 100000000);
    return text;
}

// One object of distinct members.
std::string flat(std::size_t size, const char* namePrefix)
{
    std::string text = "{";
    for (long n = 0; text.size() + 64 < size; ++n)
        text += (n > 0 ? ",\"" : "\"") + std::string(namePrefix) + digits(n) + "\":\"value " + digits(n) + "\"";
    return text + "}";
}

// An array of chains 1,000 deep, objects and arrays in turn.
std::string deep(std::size_t size)
{
    constexpr int depth = 1000;
    std::string chain;
    for (int level = 0; level < depth; ++level)
        chain += level % 2 == 0 ? "{\"d\":" : "[1,";
    chain += "0";
    for (int level = depth - 1; level >= 0; --level)
        chain += level % 2 == 0 ? "}" : "]";
    std::string text = "[";
    while (text.size() + chain.size() + 2 < size)
        text += (text.size() > 1 ? "," : "") + chain;
    return text + "]";
}

// One array of numbers, strings and small objects.
std::string wideArray(std::size_t size)
{
    std::string text = "[";
    for (long n = 0; text.size() + 64 < size; ++n)
        text += (n > 0 ? "," : "") + std::to_string(n) + ",\"s" + digits(n) + "\",{\"i\":" + std::to_string(n) + "}";
    return text + "]";
}

// One object whose 64 names each repeat, every member an object. The twin
// gives each member a name of its own, in the same order.
std::string manyRepeats(std::size_t size, bool twin)
{
    std::string text = "{";
    for (long n = 0; text.size() + 64 < size; ++n)
        text += (n > 0 ? ",\"k" : "\"k") + digits(n % 64 * 1000000 + (twin ? n / 64 : 0))
            + "\":{\"v\":" + std::to_string(n) + "}";
    return text + "}";
}

// 1,000 objects each inside the first of two members of one name, each with
// a thousandth of the text beside it.
std::string nestedRepeats(std::size_t size, bool twin)
{
    constexpr int depth = 1000;
    const std::string pad(size / depth - 24, 'x');
    std::string text;
    text.reserve(size);
    for (int level = 0; level < depth; ++level)
        text += "{\"p\":\"" + pad + "\",\"k\":";
    text += "0";
    for (int level = 0; level < depth; ++level)
        text += twin ? ",\"j\":1}" : ",\"k\":1}";
    return text;
}

const QByteArray& text(int shape, std::size_t size, bool twin)
{
    static std::map<std::tuple<int, std::size_t, bool>, QByteArray> made;
    QByteArray& text = made[{ shape, size, twin }];
    if (!text.isEmpty())
        return text;
    std::string bytes;
    switch (shape) {
    case Flat:
        bytes = flat(size, "name ");
        break;
    case Deep:
        bytes = deep(size);
        break;
    case WideArray:
        bytes = wideArray(size);
        break;
    case ManyRepeats:
        bytes = manyRepeats(size, twin);
        break;
    case NestedRepeats:
        bytes = nestedRepeats(size, twin);
        break;
    case EscapedNames:
        bytes = flat(size, "\\u00e9\\u20ac ");
        break;
    }
    text = QByteArray::fromStdString(bytes);
    return text;
}

void BM_ParseJson(benchmark::State& state, int shape, std::size_t size)
{
    const QByteArray& bytes = text(shape, size, false);
    // The first read of a large text also grows the heap: not timed.
    if (Vorp::parseJson(bytes).isNull())
        state.SkipWithError("the text was refused");
    for (auto _ : state)
        benchmark::DoNotOptimize(Vorp::parseJson(bytes));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * bytes.size());
}

void BM_QtFromJson(benchmark::State& state, int shape, std::size_t size)
{
    const QByteArray& bytes = text(shape, size, shape == ManyRepeats || shape == NestedRepeats);
    if (QJsonDocument::fromJson(bytes).isNull())
        state.SkipWithError("the text was refused");
    for (auto _ : state)
        benchmark::DoNotOptimize(QJsonDocument::fromJson(bytes));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * bytes.size());
}

// Each shape and size read by both, one after the other; sizes past
// QUILLON_JSON_BENCH_KIB are left out (the test run's sanitizers).
const bool registered = [] {
    const char* const largest = std::getenv("QUILLON_JSON_BENCH_KIB");
    const std::size_t largestKib = largest != nullptr ? std::strtoul(largest, nullptr, 10) : 16 * 1024;
    for (int shape = Flat; shape <= EscapedNames; ++shape)
        for (const std::size_t kib : { 64, 1024, 16 * 1024 }) {
            if (kib > largestKib)
                continue;
            const std::string name = std::string("/") + shapeName(shape) + "/" + std::to_string(kib) + "KiB";
            benchmark::RegisterBenchmark(("BM_ParseJson" + name).c_str(), BM_ParseJson, shape, kib * 1024)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("BM_QtFromJson" + name).c_str(), BM_QtFromJson, shape, kib * 1024)
                ->Unit(benchmark::kMillisecond);
        }
    return true;
}();

} // namespace
