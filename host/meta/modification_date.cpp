// The modification date of a file and the shape of an EXIF date text.

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>

#include <charconv>

#include "host/meta/readers.hpp"

namespace ravelin::host::meta {

std::optional<DateTime> read_modification_date(int dirfd, std::string_view name) {
    // The view need not end in a NUL, which fstatat relies on.
    const std::string n(name);
    struct stat st {};
    // A link yields its own time, not its target's.
    if (::fstatat(dirfd, n.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return std::nullopt;
    const time_t seconds = st.st_mtim.tv_sec;
    struct tm local {};
    if (::localtime_r(&seconds, &local) == nullptr) return std::nullopt;
    // struct tm counts years from 1900 and months from 0: 124 and 0 become 2024 and 1.
    return DateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                    local.tm_hour,        local.tm_min,     local.tm_sec};
}

namespace {

bool field(std::string_view text, std::size_t at, std::size_t width, int& out) {
    if (at + width > text.size()) return false;
    // Checked first because from_chars alone would take "-5" as a number and read "1x" as 1.
    for (std::size_t i = at; i < at + width; ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return std::from_chars(text.data() + at, text.data() + at + width, out).ec == std::errc{};
}

}  // namespace

std::optional<DateTime> parse_exif_date(std::string_view text) {
    // Cameras write the text with a NUL or blanks after it.
    while (!text.empty() && (text.back() == '\0' || text.back() == ' ')) text.remove_suffix(1);
    // Fourteen digits and five separators; this length also keeps the fixed positions below within
    // the text.
    if (text.size() != 19) return std::nullopt;
    const char d = text[4];
    // Both date separators must be the same: "2024-05:01 10:00:00" is turned away.
    if ((d != ':' && d != '-') || text[7] != d || text[10] != ' ' || text[13] != ':' ||
        text[16] != ':')
        return std::nullopt;
    DateTime t;
    if (!field(text, 0, 4, t.year) || !field(text, 5, 2, t.month) || !field(text, 8, 2, t.day) ||
        !field(text, 11, 2, t.hour) || !field(text, 14, 2, t.minute) ||
        !field(text, 17, 2, t.second))
        return std::nullopt;
    // "0000:00:00 00:00:00" has the right shape and gets this far, then fails on its year. Second
    // 60 leaves room for a leap second.
    if (t.year == 0 || t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31 || t.hour > 23 ||
        t.minute > 59 || t.second > 60)
        return std::nullopt;
    return t;
}

}  // namespace ravelin::host::meta
