/*
 * Works out where the program's data, own files and settings lie, and readies those folders for an
 * installed copy. find_program_folders gathers the environment and hands it to program_folders,
 * which decides by looking for the probe file on disk. Only when the result says installed are
 * folders made and the settings file moved.
 */
#include "host/program_folders.hpp"

#include <fcntl.h>
#include <pwd.h>
#include <stdio.h>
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

// stat follows symbolic links, so a link to a regular file counts; a folder, a dangling link or a
// failed call gives false.
bool is_file(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The folder above `folder` (which ends in '/'), ending in '/'; the root stays the root.
std::string parent_of(const std::string& folder) {
    std::string p = folder.substr(0, folder.size() - 1);
    const auto cut = p.find_last_of('/');
    return cut == std::string::npos ? std::string("/") : p.substr(0, cut + 1);
}

// mkdir -p, each new folder private to the user.
void make_folders(const std::string& folder) {
    // Tries each prefix in turn: "/a/b/" gives "/a", "/a/b" and last the whole string, which by
    // then exists. An error other than EEXIST ends the walk, since deeper folders need this one.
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
                               const std::string& home, const std::string& xdg_config_home) {
    const std::string exe = with_slash(exe_folder);
    // With the name "app", "/usr/bin/" leads to "/usr/share/app/".
    const std::string share = parent_of(exe) + "share/" + name + "/";
    const std::string home_folder = home.empty() ? std::string() : with_slash(home);
    // Also taken when the probe is in neither place. Own and config are then equal, which makes
    // move_settings_file return at once.
    if (is_file(exe + probe) || !is_file(share + probe)) return {exe, exe, false, exe, home_folder};

    // An empty or relative XDG value falls back to home: "/home/u" gives "/home/u/.local/share/",
    // while an XDG value of "/data" gives "/data/".
    const auto base = [&](const std::string& xdg, const char* fallback) {
        return xdg.empty() || xdg.front() != '/' ? with_slash(home) + fallback : with_slash(xdg);
    };
    return {base(xdg_data_home, ".local/share/") + name + "/", share, true,
            base(xdg_config_home, ".config/") + name + "/", home_folder};
}

void move_settings_file(const ProgramFolders& folders, const std::string& name) {
    if (folders.config.empty() || folders.config == folders.own) return;
    const std::string old_path = folders.own + settings_file_name(name);
    const std::string new_path = folders.config + settings_file_name(name);
    if (is_file(new_path) || !is_file(old_path)) return;
    // Never over a file that appeared meanwhile; a move that fails leaves the old file, which
    // the program then no longer reads, where it was.
    (void)::renameat2(AT_FDCWD, old_path.c_str(), AT_FDCWD, new_path.c_str(), RENAME_NOREPLACE);
}

ProgramFolders find_program_folders(const std::string& exe_folder, const std::string& name,
                                    const std::string& probe) {
    std::string home = env("HOME");
    if (home.empty()) {
        if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) home = pw->pw_dir;
    }
    ProgramFolders folders = program_folders(exe_folder, name, probe, env("XDG_DATA_HOME"), home,
                                             env("XDG_CONFIG_HOME"));
    if (folders.installed) {
        // Both folders come before the move, because renameat2 does not create the target's
        // folder.
        make_folders(folders.own);
        make_folders(folders.config);
        move_settings_file(folders, name);
    }
    return folders;
}

}  // namespace ravelin::host
