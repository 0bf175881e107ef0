/*
 * Splits slash paths into segments and rebuilds them. The splitter yields views, which
 * NormalizePath filters through a stack and SplitPath copies into owned strings.
 */
#include "tree/TreePath.h"

namespace Vexlink3 {

std::vector<std::string_view> SplitPathViews(std::string_view path)
{
    std::vector<std::string_view> segments;
    if (path.empty())
        return segments;
    // For "/" the search starts at the end and finds no segment; "/a//b" gives "a", "" and "b".
    std::size_t start = 1;
    for (;;) {
        const std::size_t slash = path.find('/', start);
        if (slash == std::string_view::npos) {
            if (start < path.size())
                segments.push_back(path.substr(start));
            return segments;
        }
        segments.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
}

std::vector<std::string> SplitPath(const std::string& path)
{
    std::vector<std::string> segments;
    for (std::string_view segment : SplitPathViews(path))
        segments.emplace_back(segment);
    return segments;
}

std::string NormalizePath(const std::string& path)
{
    // Works as a stack of views, valid while path lives: "/a/./b/../c" keeps a and b, drops b,
    // adds c and gives "/a/c/".
    std::vector<std::string_view> kept;
    for (std::string_view segment : SplitPathViews(path)) {
        if (segment == ".")
            continue;
        if (segment == "..") {
            if (!kept.empty())
                kept.pop_back();
            continue;
        }
        kept.push_back(segment);
    }
    std::string normalised;
    normalised.reserve(path.size() + 2);
    normalised += '/';
    for (std::string_view segment : kept) {
        normalised.append(segment.data(), segment.size());
        normalised += '/';
    }
    return normalised;
}

std::string JoinPath(const std::vector<std::string>& segments)
{
    std::string path = "/";
    for (const std::string& segment : segments)
        path += segment + "/";
    return path;
}

// Expects no trailing slash: "/Node/Gain" gives "Gain", "/Node/Gain/" an empty text.
std::string PathLeafName(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string MakeTabs(int count)
{
    // The test comes before the cast, which would turn a negative count into a huge size.
    return count > 0 ? std::string(static_cast<std::size_t>(count), '\t') : std::string();
}

} // namespace Vexlink3
