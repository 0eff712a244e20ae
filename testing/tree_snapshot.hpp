#pragma once
// Everything below a folder, for comparing a tree before and after: each path (relative,
// UTF-8) with what it is: a folder, a link and where it points, or a file and its content.

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace ravelin::testing {

using TreeSnapshot = std::map<std::string, std::string>;

inline TreeSnapshot tree_snapshot(const std::filesystem::path& root) {
    namespace fs = std::filesystem;
    TreeSnapshot out;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
         ++it) {
        const fs::path& p = it->path();
        const std::string rel = p.lexically_relative(root).string();
        if (it->is_symlink()) {
            out[rel] = "link -> " + fs::read_symlink(p).string();
        } else if (it->is_directory()) {
            out[rel] = "folder";
        } else {
            std::ifstream in(p, std::ios::binary);
            std::ostringstream content;
            content << in.rdbuf();
            out[rel] = "file: " + content.str();
        }
    }
    return out;
}

}  // namespace ravelin::testing
