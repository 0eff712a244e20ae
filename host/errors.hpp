#pragma once
// Error numbers as the program reports them, as a type of their own. Routines return them;
// err::ok is success.

#include <iosfwd>
#include <string>
#include <utility>

namespace ravelin::host {

// The program's error numbers; the numbers are those the messages show.
enum class Error : int {
    ok = 0,
    invalid_argument = 5,
    overflow = 6,
    subscript_out_of_range = 9,
    type_mismatch = 13,
    file_not_found = 53,
    io_error = 57,
    file_exists = 58,
    disk_full = 61,
    past_end_of_file = 62,
    device_unavailable = 68,
    permission_denied = 70,
    disk_not_ready = 71,
    rename_across_disks = 74,
    path_access_error = 75,
    path_not_found = 76,
    // The same numbers, with the cause a rename's refusal is told by in words (a thousand and
    // more above the number):
    name_too_long = 1005,          // longer than the file system allows (ENAMETOOLONG)
    folder_read_only = 1070,       // the folder takes no renames: no write permission, or the
                                   // folder itself immutable or append-only
    file_locked = 2070,            // the entry itself immutable or append-only
    read_only_file_system = 1075,  // the folder's file system is mounted read-only (EROFS)
};

// The number a message shows.
[[nodiscard]] constexpr int number(Error e) {
    return static_cast<int>(e) % 1000;
}

// Errors are equal when their numbers are: the cause only gives the words of a file's reason.
[[nodiscard]] constexpr bool operator==(Error a, Error b) {
    return number(a) == number(b);
}
[[nodiscard]] constexpr bool operator!=(Error a, Error b) {
    return !(a == b);
}
// Whether two errors are the same with their causes.
[[nodiscard]] constexpr bool same_cause(Error a, Error b) {
    return static_cast<int>(a) == static_cast<int>(b);
}

// Writes the number (test output, diagnostics).
std::ostream& operator<<(std::ostream& out, Error e);

// Ends the program: a result's value read after its failure (see Result).
[[noreturn]] void read_after_failure(int number);

// A failure about a path, taken by any Result: `return failed(e, path);`.
struct [[nodiscard]] Failed {
    Error error;
    const std::string& path;
};
[[nodiscard]] inline Failed failed(Error e, const std::string& path) {
    return {e, path};
}

// What a routine gives back: its value on success, else the error and the path it concerns.
// The value can be read only after success: value() on a failure ends the program (a caller
// that reads it has not looked at the error first).
template <typename T>
class [[nodiscard]] Result {
  public:
    Result() = default;
    // A failure (or, with err::ok, success with a value-initialized value).
    Result(Error e) : error(e) {}  // NOLINT(google-explicit-constructor): `return err::x;`
    Result(Error e, T v) : error(e), value_(std::move(v)) {}
    Result(Failed f) : error(f.error), path_(f.path) {}  // NOLINT(google-explicit-constructor)
    // A failure that names the path it concerns.
    [[nodiscard]] static Result failure(Error e, std::string path) {
        Result r(e);
        r.path_ = std::move(path);
        return r;
    }

    [[nodiscard]] bool ok() const { return error == Error::ok; }
    // The number a message shows.
    [[nodiscard]] int number() const { return host::number(error); }
    // The path the error concerns, where the routine named one ("" otherwise).
    [[nodiscard]] const std::string& path() const { return path_; }

    [[nodiscard]] T& value() & {
        check();
        return value_;
    }
    [[nodiscard]] const T& value() const& {
        check();
        return value_;
    }
    [[nodiscard]] T&& value() && {
        check();
        return std::move(value_);
    }

    Error error = Error::ok;

  private:
    void check() const {
        if (!ok()) read_after_failure(number());
    }
    T value_{};
    std::string path_{};
};

// The names the program uses for them.
namespace err {
inline constexpr Error ok = Error::ok;
inline constexpr Error invalid_argument = Error::invalid_argument;
inline constexpr Error overflow = Error::overflow;
inline constexpr Error subscript_out_of_range = Error::subscript_out_of_range;
inline constexpr Error type_mismatch = Error::type_mismatch;
inline constexpr Error file_not_found = Error::file_not_found;
inline constexpr Error io_error = Error::io_error;
inline constexpr Error file_exists = Error::file_exists;
inline constexpr Error disk_full = Error::disk_full;
inline constexpr Error past_end_of_file = Error::past_end_of_file;
inline constexpr Error device_unavailable = Error::device_unavailable;
inline constexpr Error permission_denied = Error::permission_denied;
inline constexpr Error disk_not_ready = Error::disk_not_ready;
inline constexpr Error rename_across_disks = Error::rename_across_disks;
inline constexpr Error path_access_error = Error::path_access_error;
inline constexpr Error path_not_found = Error::path_not_found;
inline constexpr Error name_too_long = Error::name_too_long;
inline constexpr Error folder_read_only = Error::folder_read_only;
inline constexpr Error file_locked = Error::file_locked;
inline constexpr Error read_only_file_system = Error::read_only_file_system;
}  // namespace err

// The program's number for an errno value. ENOENT gives 53; callers that know the folder part
// is missing report 76 themselves.
[[nodiscard]] Error error_from_errno(int errno_value);

// The same for an errno value a rename of an entry failed with (or that asking the folder
// whether it takes writes gave), with its cause: EACCES is the folder's (it takes no writes),
// EROFS its file system's, EPERM the folder's where folder_locked (the folder itself immutable
// or append-only) and otherwise the entry's own attributes (immutable, append-only).
[[nodiscard]] Error rename_error_from_errno(int errno_value, bool folder_locked);

}  // namespace ravelin::host
