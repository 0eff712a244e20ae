#include "host/posix/volumes.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <string_view>

#include "host/file_system.hpp"
#include "host/text/text.hpp"

namespace ravelin::host {

namespace {

// /proc/self/mounts writes blanks, tabs, line feeds and backslashes in paths as \ooo.
std::string decode_mount_path(std::string_view field) {
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            const char a = field[i + 1], b = field[i + 2], c = field[i + 3];
            if (a >= '0' && a <= '3' && b >= '0' && b <= '7' && c >= '0' && c <= '7') {
                out += static_cast<char>((a - '0') * 64 + (b - '0') * 8 + (c - '0'));
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return out;
}

// File system types that hold no files of the user's: the kernel's own views and helpers.
bool is_pseudo_file_system(std::string_view type) {
    static constexpr std::string_view kPseudo[] = {
        "proc",      "sysfs",    "cgroup",          "cgroup2",    "devpts", "devtmpfs", "mqueue",
        "debugfs",   "tracefs",  "securityfs",      "pstore",     "bpf",    "configfs", "fusectl",
        "hugetlbfs", "autofs",   "binfmt_misc",     "rpc_pipefs", "nsfs",   "efivarfs", "selinuxfs",
        "ramfs",     "squashfs", "fuse.gvfsd-fuse", "fuse.portal"};
    return std::find(std::begin(kPseudo), std::end(kPseudo), type) != std::end(kPseudo);
}

struct Mount {
    std::string point;  // host path
    std::string type;
};

// The mount table, in the order the file systems were mounted.
std::vector<Mount> read_mounts() {
    std::vector<Mount> out;
    std::ifstream mounts("/proc/self/mounts");
    std::string line;
    while (std::getline(mounts, line)) {
        const std::size_t a = line.find(' ');
        const std::size_t b = a == std::string::npos ? a : line.find(' ', a + 1);
        const std::size_t c = b == std::string::npos ? b : line.find(' ', b + 1);
        if (c == std::string::npos) continue;
        out.push_back(
            {decode_mount_path(line.substr(a + 1, b - a - 1)), line.substr(b + 1, c - b - 1)});
    }
    return out;
}

}  // namespace

std::vector<std::string> mounted_volumes() {
    std::vector<std::string> out{"/"};
    for (const auto& [mount_point, type] : read_mounts()) {
        if (is_pseudo_file_system(type)) continue;
        // tmpfs mostly holds the system's run-time state; /tmp is the one users work in.
        if (type == "tmpfs" && mount_point != "/tmp") continue;
        struct stat st {};
        if (::stat(mount_point.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) continue;  // file binds
        if (mount_point.empty()) continue;
        std::string volume = mount_point;
        if (volume.back() != kSeparator) volume += kSeparator;
        if (std::find(out.begin(), out.end(), volume) == out.end()) out.push_back(volume);
    }
    std::sort(out.begin() + 1, out.end());
    return out;
}

std::string file_system_type(const std::string& host_path) {
    // The longest mount point holding the path, the last one mounted there winning.
    std::string best_point;
    std::string best_type;
    for (const auto& [point, type] : read_mounts()) {
        const bool holds = point == "/" || host_path == point ||
                           (host_path.starts_with(point) && host_path.size() > point.size() &&
                            host_path[point.size()] == '/');
        if (!holds || point.size() < best_point.size()) continue;
        best_point = point;
        best_type = type;
    }
    return best_type;
}

bool folder_renames_keep_contents(const std::string& host_path) {
    return file_system_type(host_path) != "fuse.fusefat";
}

}  // namespace ravelin::host
