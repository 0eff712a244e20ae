#pragma once
// The name a change of case passes through on a file system that ignores case. It follows from
// the name the file is to get, so that a file left under it by a kill between the two renames
// is found again by the restore, which knows that name from the journal.

#include <cstdint>
#include <string>
#include <string_view>

namespace ravelin::host {

inline constexpr int kTemporaryAttempts = 100;

// Host name of the attempt-th temporary name for a file to be named target (host spelling).
[[nodiscard]] inline std::string temporary_name(std::string_view target, int attempt) {
    uint64_t h = 1469598103934665603ULL;  // FNV-1a over the target's bytes
    for (const char c : target) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ULL;
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = ".ravelin-";
    for (int shift = 60; shift >= 0; shift -= 4) out += kHex[(h >> shift) & 0xf];
    if (attempt > 0) out += "-" + std::to_string(attempt);
    out += ".tmp";
    return out;
}

}  // namespace ravelin::host
