// The two calls the program makes only for its own files: making its history folder and moving
// a journal between that folder and the program's folder.

#include <fcntl.h>
#include <stdio.h>  // renameat2, RENAME_NOREPLACE
#include <sys/stat.h>

#include <cerrno>

#include "host/posix/posix_file_system.hpp"
#include "host/text/text.hpp"

namespace ravelin::host {

namespace {

// The host path of a program path as the disk spells it, split at its last separator.
struct HostPath {
    std::string folder;  // without a trailing separator ("" for the root)
    std::string name;
    [[nodiscard]] std::string full() const { return folder + kSeparator + name; }
};

[[nodiscard]] Error host_path(FileSystem& fs, const std::string& path, bool must_exist,
                              HostPath& out) {
    std::string body = path;
    while (body.size() > 1 && body.back() == kSeparator) body.pop_back();
    const std::size_t slash = body.rfind(kSeparator);
    if (slash == std::string::npos || slash + 1 == body.size()) return err::invalid_argument;
    const std::string name = body.substr(slash + 1);
    if (name == "." || name == ".." || name.find('\0') != std::string::npos)
        return err::invalid_argument;
    Result<std::string> resolved = fs.resolve(body.substr(0, slash + 1));
    if (!resolved.ok()) return resolved.error;
    std::string folder = std::move(resolved).value();
    while (!folder.empty() && folder.back() == kSeparator) folder.pop_back();
    out.folder = std::string(folder);
    if (!must_exist) {
        out.name = std::string(name);
        return err::ok;
    }
    const Result<std::string> found = fs.find(body, /*include_hidden=*/true);
    if (!found.ok()) return found.error;
    out.name = std::string(found.value());
    return err::ok;
}

// The host paths of a move: the old one of an entry that is there, the new one of its place.
[[nodiscard]] Error host_paths(FileSystem& fs, const std::string& old_path,
                               const std::string& new_path, HostPath& from, HostPath& to) {
    if (const Error e = host_path(fs, old_path, /*must_exist=*/true, from); e != err::ok) return e;
    return host_path(fs, new_path, /*must_exist=*/false, to);
}

}  // namespace

Error PosixFileSystem::make_folder(const std::string& path) {
    HostPath p;
    if (const Error e = host_path(*this, path, /*must_exist=*/false, p); e != err::ok) return e;
    const std::string full = p.full();
    const bool was_current = listings_.current(p.folder);
    if (::mkdir(full.c_str(), 0755) != 0) {
        if (errno != EEXIST) return error_from_errno(errno);
        struct stat st {};
        if (::lstat(full.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return err::ok;
        return err::file_exists;
    }
    listings_.note_change(p.folder, was_current, nullptr, &p.name);
    return err::ok;
}

Error PosixFileSystem::move(const std::string& old_path, const std::string& new_path) {
    if (state_ != nullptr) state_->restore_dir = posix::Fd();  // the journal may move away
    HostPath from;
    HostPath to;
    if (const Error e = host_paths(*this, old_path, new_path, from, to); e != err::ok) return e;
    const bool from_current = listings_.current(from.folder);
    const bool to_current = listings_.current(to.folder);
    if (::renameat2(AT_FDCWD, from.full().c_str(), AT_FDCWD, to.full().c_str(), RENAME_NOREPLACE) !=
        0)
        return error_from_errno(errno);
    listings_.note_change(from.folder, from_current, &from.name, nullptr);
    listings_.note_change(to.folder, to_current && from.folder != to.folder, nullptr, &to.name);
    return err::ok;
}

Error PosixFileSystem::replace(const std::string& old_path, const std::string& new_path) {
    if (state_ != nullptr) state_->restore_dir = posix::Fd();
    HostPath from;
    HostPath to;
    if (const Error e = host_paths(*this, old_path, new_path, from, to); e != err::ok) return e;
    if (from.folder != to.folder) return err::invalid_argument;
    if (::renameat(AT_FDCWD, from.full().c_str(), AT_FDCWD, to.full().c_str()) != 0)
        return error_from_errno(errno);
    listings_.forget(from.folder);
    return err::ok;
}

}  // namespace ravelin::host
