/*
 * Checks a stream whose text is passed on as one message per flush, tagged with a category and an
 * id. The first test captures what the default handler prints; the second installs a recording
 * handler, which is state shared by the whole process.
 */
#include "values/ObjectOutput.h"

#include <gtest/gtest.h>

#include <functional>

using namespace TQ2;

namespace {

class RecordingHandler : public ObjectOutputHandler
{
public:
    void output(int category, unsigned int id, const std::string& text) override
    {
        calls.push_back(std::to_string(category) + "/" + std::to_string(id) + "/" + text);
    }
    std::vector<std::string> calls;
};

} // namespace

TEST(ObjectOutput, DefaultHandlerPrintsByCategory)
{
    // Flushing is what emits text. In the first row std::endl adds a newline and flushes, and the
    // handler adds its own, hence two. Flushing without text still prints a line, while unflushed
    // text is lost. In the SV, CC and DSP rows, prefix and id fill seven characters.
    const struct
    {
        int category;
        unsigned id;
        std::function<void(std::ostream&)> write;
        const char* expected;
    } rows[] = {
        { 0, 12, [](std::ostream& o) { o << "Deleting attribute" << std::endl; }, "Object12 : Deleting attribute\n\n" },
        { 1, 3, [](std::ostream& o) { o << "v" << std::flush; }, "SV    3 : v\n" },
        { 2, 4, [](std::ostream& o) { o << "c" << std::flush; }, "CC    4 : c\n" },
        { 3, 7, [](std::ostream& o) { o << "x" << std::flush; }, "DSP   7 : x\n" },
        { 4, 99, [](std::ostream& o) { o << "parse" << std::flush; }, "XML : parse\n" },
        { 5, 1, [](std::ostream& o) { o << "run" << std::flush; }, "Lua : run\n" },
        { 6, 1, [](std::ostream& o) { o << 1.5 << std::flush; }, "App : 1.5\n" },
        { 9, 1, [](std::ostream& o) { o << "nothing" << std::flush; }, "" },
        { -1, 1, [](std::ostream& o) { o << "nothing" << std::flush; }, "" },
        { 0, 1, [](std::ostream& o) { o << std::flush << std::flush; }, "Object1 : \nObject1 : \n" },
        { 0, 1, [](std::ostream& o) { o << "never flushed"; }, "" },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.expected);
        testing::internal::CaptureStdout();
        {
            // Destroyed before the capture is read, so output from its destructor would be caught
            // too.
            ObjectOutput out(row.category, row.id);
            row.write(out);
        }
        EXPECT_EQ(testing::internal::GetCapturedStdout(), row.expected);
    }
    testing::internal::CaptureStdout();
    objectOutput(6, 0, "hello");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "App : hello\n");
}

TEST(ObjectOutput, ReplacedHandlerReceivesEachFlush)
{
    RecordingHandler handler;
    setObjectOutputHandler(&handler);
    {
        ObjectOutput out(0, 5);
        out << "a" << std::endl << "b";
        out.flush();
        objectOutput(4, 2, "x");
    }
    // The handler is a local object, so its registration is cleared before it goes out of scope.
    setObjectOutputHandler(nullptr);
    EXPECT_EQ(handler.calls, (std::vector<std::string> { "0/5/a\n", "0/5/b", "4/2/x" }));
}
