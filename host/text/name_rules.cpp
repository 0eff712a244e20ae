/*
 * Tells which names the file system behind an open descriptor can hold. The magic number from
 * fstatfs settles the kernel's own FAT drivers; FUSE servers share one number, so only for them is
 * the mount table read and the type sorted by fat_kind and ascii_names_only. A failed call or an
 * unknown type ends in NameLimits::none, under which limits_refuse accepts every name.
 */
#include "host/text/name_rules.hpp"

#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>

#include <array>
#include <fstream>
#include <string>

namespace ravelin::host {

namespace {

constexpr unsigned long kFuseMagic = 0x65735546;

// The type /proc/self/mountinfo gives the file system of a device ("" when none): each line is
// "id parent major:minor root point options [optional fields] - type source options".
std::string mount_type_of(dev_t device) {
    const std::string wanted =
        std::to_string(::major(device)) + ":" + std::to_string(::minor(device));
    std::ifstream table("/proc/self/mountinfo");
    std::string line;
    while (std::getline(table, line)) {
        const std::size_t a = line.find(' ');
        // npos is passed on by hand, since npos + 1 wraps to 0 and would search the line from its
        // front again.
        const std::size_t b = a == std::string::npos ? a : line.find(' ', a + 1);
        const std::size_t c = b == std::string::npos ? b : line.find(' ', b + 1);
        // The whole third field must match: in "36 35 98:0 /" b is 5 and c is 10, so the four
        // characters from 6 on are compared.
        if (c == std::string::npos || line.compare(b + 1, c - b - 1, wanted) != 0) continue;
        // The number of optional fields varies, so the type is found by the lone dash, not by
        // counting blanks.
        const std::size_t dash = line.find(" - ", c);
        if (dash == std::string::npos) continue;
        const std::size_t start = dash + 3;
        return line.substr(start, line.find(' ', start) - start);
    }
    return {};
}

}  // namespace

bool fat_kind(std::string_view type) {
    return type == "vfat" || type == "msdos" || type == "exfat" || type == "fuse.fusefat" ||
           type == "fuse.exfat" || type == "fuseblk";
}

bool fat_refuses(std::string_view name) {
    // Asked for every rename's new name: one look in a table per character.
    static constexpr std::array<bool, 256> kRefused = [] {
        std::array<bool, 256> refused{};
        // Indexed as unsigned, since a plain char may be negative from 0x80 on.
        for (const char c : std::string_view("\"*:<>?\\|"))
            refused[static_cast<unsigned char>(c)] = true;
        return refused;
    }();
    for (const char c : name)
        if (kRefused[static_cast<unsigned char>(c)]) return true;
    return !name.empty() && (name.back() == '.' || name.back() == ' ');
}

bool ascii_names_only(std::string_view type) {
    return type == "fuse.fusefat";
}

NameLimits name_limits_of(int fd) {
    struct statfs s {};
    if (::fstatfs(fd, &s) != 0) return NameLimits::none;
    switch (static_cast<unsigned long>(s.f_type)) {
        case MSDOS_SUPER_MAGIC:  // vfat and msdos
        case EXFAT_SUPER_MAGIC:
            return NameLimits::fat;
        case kFuseMagic: {
            struct stat st {};
            if (::fstat(fd, &st) != 0) return NameLimits::none;
            const std::string type = mount_type_of(st.st_dev);
            if (!fat_kind(type)) return NameLimits::none;
            // fuse.fusefat has to be in both lists: without fat_kind it would have ended in none
            // above.
            return ascii_names_only(type) ? NameLimits::fat_ascii_only : NameLimits::fat;
        }
        default:
            return NameLimits::none;
    }
}

}  // namespace ravelin::host
