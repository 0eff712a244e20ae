/*
 * Picks the folder the program writes to and the one it reads data from, and makes the first for
 * an installed program. The choice rests on the arguments and at most two stat checks; a wrapper
 * feeds it the environment's values and does the creating. Folder strings get their trailing '/'
 * first, because names are then appended directly.
 */
#include "host/program_folders.hpp"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace ravelin::host {

namespace {

std::string with_slash(std::string folder) {
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

bool is_file(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The folder above `folder` (which ends in '/'), ending in '/'; the root stays the root.
std::string parent_of(const std::string& folder) {
    // Without its last '/', "/usr/bin/" is cut at the one before "bin", giving "/usr/".
    std::string p = folder.substr(0, folder.size() - 1);
    const auto cut = p.find_last_of('/');
    return cut == std::string::npos ? std::string("/") : p.substr(0, cut + 1);
}

// mkdir -p, each new folder private to the user.
void make_folders(const std::string& folder) {
    // Starting at 1 skips the leading '/': "/a/b/" tries "/a", "/a/b" and "/a/b/", the last
    // passing as EEXIST.
    for (std::size_t i = 1; i <= folder.size(); ++i) {
        if (i != folder.size() && folder[i] != '/') continue;
        const std::string part = folder.substr(0, i);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return;
    }
}

std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

}  // namespace

ProgramFolders program_folders(const std::string& exe_folder, const std::string& name,
                               const std::string& probe, const std::string& xdg_data_home,
                               const std::string& home) {
    const std::string exe = with_slash(exe_folder);
    const std::string share = parent_of(exe) + "share/" + name + "/";
    // A probe beside the executable wins even when share has one too; with neither, the
    // executable's folder serves for both.
    if (is_file(exe + probe) || !is_file(share + probe)) return {exe, exe, false};

    std::string base = xdg_data_home;
    if (base.empty() || base.front() != '/') base = with_slash(home) + ".local/share";
    return {with_slash(base) + name + "/", share, true};
}

ProgramFolders find_program_folders(const std::string& exe_folder, const std::string& name,
                                    const std::string& probe) {
    std::string home = env("HOME");
    if (home.empty()) {
        // The record belongs to the C library and a later lookup may overwrite it, so the path is
        // copied at once.
        if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) home = pw->pw_dir;
    }
    ProgramFolders folders = program_folders(exe_folder, name, probe, env("XDG_DATA_HOME"), home);
    if (folders.installed) make_folders(folders.own);
    return folders;
}

}  // namespace ravelin::host
