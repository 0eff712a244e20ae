#include "host/errors.hpp"

#include <cstdio>
#include <cstdlib>
#include <ostream>

#include <cerrno>

namespace ravelin::host {

Error error_from_errno(int errno_value) {
    switch (errno_value) {
        case 0:
            return err::ok;
        case ENOENT:
            return err::file_not_found;
        case ENOTDIR:
            return err::path_not_found;
        case EEXIST:
        case ENOTEMPTY:
            return err::file_exists;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:  // the file cannot grow any further: to the user that is a full disk
            return err::disk_full;
        case EACCES:
        case EPERM:
            return err::permission_denied;
        case EROFS:
            return err::read_only_file_system;
        case EBUSY:
        case EISDIR:   // a folder where a file was expected
        case ETXTBSY:  // a running program's file
            return err::path_access_error;
        case EXDEV:
            return err::rename_across_disks;
        case EINVAL:
            return err::invalid_argument;
        case ENAMETOOLONG:
            return err::name_too_long;
        case ENXIO:
        case ENODEV:
        case ENOMEDIUM:
            return err::device_unavailable;
        default:
            // EIO and everything the program has no number of its own for.
            return err::io_error;
    }
}

Error rename_error_from_errno(int errno_value, bool folder_locked) {
    switch (errno_value) {
        case EACCES:
            return err::folder_read_only;
        case EPERM:
            return folder_locked ? err::folder_read_only : err::file_locked;
        default:
            return error_from_errno(errno_value);
    }
}

void read_after_failure(int number) {
    std::fprintf(stderr, "ravelin: a result read after its failure (error %d)\n", number);
    std::abort();
}

std::ostream& operator<<(std::ostream& out, Error e) {
    return out << number(e);
}

}  // namespace ravelin::host
