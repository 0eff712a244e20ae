// A folder's entries brought to the disk: the undo journal's name before the first rename it
// records, the folders a restore renamed in before its journal goes.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "host/posix/posix_file_system.hpp"
#include "host/posix/posix_support.hpp"

namespace ravelin::host {

Error PosixFileSystem::sync_folder(const std::string& folder) {
    Resolved r;
    if (const Error e = resolve_path(folder, Spelling::disk_all, r); e != err::ok) return e;
    const posix::Fd fd(
        ::open(r.full.empty() ? "/" : r.full.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.ok()) return error_from_errno(errno);
    if (::fsync(fd.get()) != 0) return error_from_errno(errno);
    return err::ok;
}

}  // namespace ravelin::host
