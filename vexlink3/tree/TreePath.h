#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Vexlink3 {

// Slash paths of the tree: "/Node/Gain/" names parameter Gain of folder Node.
// The first character is dropped whatever it is; every piece before a "/"
// is a segment (empty ones too); the last piece only when not empty.
std::vector<std::string> SplitPath(const std::string& path);
// The same segments as views into the path.
std::vector<std::string_view> SplitPathViews(std::string_view path);
// Drops ".", applies ".." (never above the root) and writes "/a/b/".
std::string NormalizePath(const std::string& path);
std::string JoinPath(const std::vector<std::string>& segments);
std::string PathLeafName(const std::string& path);
std::string MakeTabs(int count);

} // namespace Vexlink3
