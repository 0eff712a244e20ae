// The path resolver of the Linux file system: program paths (names looked up without regard to
// case) turned into host names.

#include <sys/stat.h>

#include <string>
#include <string_view>
#include <vector>

#include "host/path_shape.hpp"
#include "host/posix/posix_file_system.hpp"
#include "host/posix/posix_paths.hpp"
#include "host/posix/posix_support.hpp"
#include "host/text/text.hpp"

namespace ravelin::host {

using posix::join;
using posix::plainly_written;

namespace {

// A program path taken apart (see split_names).
struct ProgramPath {
    std::vector<std::string> names;
    bool names_folder = false;  // ends in '/' (or in "." or "..")
};

[[nodiscard]] Error split_path(std::string_view path, ProgramPath& out) {
    out = {};
    if (path.empty() || path.front() != kSeparator) return err::path_not_found;
    if (path.find('\0') != std::string_view::npos) return err::invalid_argument;
    out.names_folder = split_names(path, 1, out.names);
    return err::ok;
}

// Fills out from a plainly written path as it stands, without a look at the disk.
void take_as_written(std::string_view path, std::string& folder, std::string& name,
                     std::string& full, std::string& spelled, std::string& listed_name) {
    std::string host = std::string(path);
    std::string_view program = path;
    if (host.back() == kSeparator) {
        host.pop_back();
        program.remove_suffix(1);
    }
    const std::size_t slash = host.rfind(kSeparator);
    folder = slash == 0 ? std::string("/") : host.substr(0, slash);
    name = host.substr(slash + 1);
    full = std::move(host);
    spelled = std::string(path);
    listed_name = std::string(program.substr(program.rfind(kSeparator) + 1));
}

}  // namespace

Error PosixFileSystem::lookup_name(const std::string& folder, std::string_view name,
                                   bool disk_spelling, std::string& host_name,
                                   std::string& listed_name, mode_t& mode) {
    const std::string exact = std::string(name);
    struct stat st {};
    if (::lstat(join(folder, exact).c_str(), &st) == 0) {
        host_name = exact;
        listed_name = name;
        mode = st.st_mode;
        // A file system that ignores case finds the entry in any capitals; the folder's
        // listing tells how it is really spelled.
        if (disk_spelling) {
            const std::vector<std::string> found = listings_.matches(folder, name, &exact);
            if (found.size() == 1 && found[0] != exact) {
                host_name = found[0];
                listed_name = found[0];
            }
        }
        return err::ok;
    }
    if (errno != ENOENT) return error_from_errno(errno);

    const std::vector<std::string> found = listings_.matches(folder, name, nullptr);
    if (found.size() != 1) return err::file_not_found;  // none, or several and no exact one
    if (::lstat(join(folder, found[0]).c_str(), &st) != 0) return err::file_not_found;
    host_name = found[0];
    listed_name = found[0];
    mode = st.st_mode;
    return err::ok;
}

Error PosixFileSystem::resolve_path(std::string_view path, Spelling spelling, Resolved& out) {
    out = Resolved{};
    const bool plain = plainly_written(path);
    if (spelling == Spelling::as_written && plain) {
        // Taken as written; the caller's own system call finds out whether it exists.
        take_as_written(path, out.folder, out.name, out.full, out.spelled, out.listed_name);
        out.checked = false;
        return err::ok;
    }
    if (spelling == Spelling::as_written) spelling = Spelling::as_given;
    if (session_knows(path, static_cast<int>(spelling), out)) return err::ok;
    // Most paths exist exactly as written: one look at the whole path answers them. Any other
    // path is looked up name by name below.
    if (spelling == Spelling::as_given && plain) {
        take_as_written(path, out.folder, out.name, out.full, out.spelled, out.listed_name);
        struct stat st {};
        if (::lstat(out.full.c_str(), &st) == 0) {
            bool folder_ok = path.back() != kSeparator || S_ISDIR(st.st_mode);
            if (!folder_ok && S_ISLNK(st.st_mode)) {
                struct stat target {};
                folder_ok = ::stat(out.full.c_str(), &target) == 0 && S_ISDIR(target.st_mode);
            }
            if (!folder_ok) return err::path_not_found;
            out.st = st;
            out.have_st = true;
            return err::ok;
        }
        out = Resolved{};
    }
    ProgramPath program;
    if (const Error e = split_path(path, program); e != err::ok) return e;
    out.full = "/";
    out.spelled = "/";
    for (std::size_t i = 0; i < program.names.size(); ++i) {
        const bool last = i + 1 == program.names.size();
        const bool must_be_folder = !last || program.names_folder;
        const bool disk =
            spelling == Spelling::disk_all || (last && spelling == Spelling::disk_last);
        std::string host_name;
        std::string listed_name;
        mode_t mode = 0;
        const Error e = lookup_name(out.full, program.names[i], disk, host_name, listed_name, mode);
        if (e == err::file_not_found)
            return must_be_folder ? err::path_not_found : err::file_not_found;
        if (e != err::ok) return e;
        out.folder = std::move(out.full);
        out.full = join(out.folder, host_name);
        out.name = std::move(host_name);
        out.listed_name = std::move(listed_name);
        if (must_be_folder && !S_ISDIR(mode)) {
            struct stat st {};  // a link to a folder counts as the folder
            if (!S_ISLNK(mode) || ::stat(out.full.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
                return err::path_not_found;
        }
        out.spelled += out.listed_name;
        if (must_be_folder) out.spelled += kSeparator;
    }
    session_learnt(path, static_cast<int>(spelling), out);
    return err::ok;
}

}  // namespace ravelin::host
