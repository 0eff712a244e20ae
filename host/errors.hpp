#pragma once
// Error numbers as the program reports them. Routines return them; 0 is success.

namespace ravelin::host {

using Error = int;

namespace err {
inline constexpr Error ok = 0;
inline constexpr Error invalid_argument = 5;
inline constexpr Error overflow = 6;
inline constexpr Error subscript_out_of_range = 9;
inline constexpr Error type_mismatch = 13;
inline constexpr Error file_not_found = 53;
inline constexpr Error io_error = 57;
inline constexpr Error file_exists = 58;
inline constexpr Error disk_full = 61;
inline constexpr Error past_end_of_file = 62;
inline constexpr Error device_unavailable = 68;
inline constexpr Error permission_denied = 70;
inline constexpr Error disk_not_ready = 71;
inline constexpr Error rename_across_disks = 74;
inline constexpr Error path_access_error = 75;
inline constexpr Error path_not_found = 76;
}  // namespace err

// The program's number for an errno value. ENOENT gives 53; callers that know the folder part
// is missing report 76 themselves.
[[nodiscard]] Error error_from_errno(int errno_value);

}  // namespace ravelin::host
