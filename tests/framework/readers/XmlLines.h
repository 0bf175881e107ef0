#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace ReaderTest {

// An XML text written line by line, so a test computes the line an element
// starts on instead of counting by hand, and runs with either line end.
class XmlLines
{
public:
    XmlLines(std::initializer_list<std::string> lines)
        : m_lines(lines)
    { }
    explicit XmlLines(std::vector<std::string> lines)
        : m_lines(std::move(lines))
    { }

    // The children, indented, between an opening and a closing line.
    static XmlLines around(
        const std::vector<std::string>& opening, const std::vector<std::string>& children, const std::string& closing)
    {
        std::vector<std::string> lines = opening;
        for (const std::string& child : children)
            lines.push_back("  " + child);
        lines.push_back(closing);
        return XmlLines(lines);
    }

    std::string text(const std::string& lineEnd) const
    {
        std::string out;
        for (const std::string& line : m_lines)
            out += line + lineEnd;
        return out;
    }

    // The line (from 1) of the first line holding the fragment.
    int lineOf(const std::string& fragment) const
    {
        for (std::size_t i = 0; i < m_lines.size(); ++i)
            if (m_lines[i].find(fragment) != std::string::npos)
                return static_cast<int>(i + 1);
        ADD_FAILURE() << "no line holds " << fragment;
        return 0;
    }

    std::string location(const std::string& fragment) const { return "@ LINE : " + std::to_string(lineOf(fragment)); }

private:
    std::vector<std::string> m_lines;
};

// Parameter of the fixtures that run once with LF and once with CR LF.
inline std::string lineEndName(const ::testing::TestParamInfo<std::string>& info)
{
    return info.param == "\n" ? "LF" : "CRLF";
}

} // namespace ReaderTest

#define READER_TEST_LINE_ENDS(Fixture)                                                                                 \
    INSTANTIATE_TEST_SUITE_P(                                                                                          \
        LineEnds, Fixture, ::testing::Values(std::string("\n"), std::string("\r\n")), ::ReaderTest::lineEndName)
