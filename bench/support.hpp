#pragma once
// What the benchmarks share.

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace ravelin::bench {

// A new folder in the default temporary folder; the caller removes it.
inline std::filesystem::path make_temp(const char* what) {
    std::string pattern = (std::filesystem::temp_directory_path() /
                           (std::string("ravelin-bench-") + what + "-XXXXXX"))
                              .string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    return pattern;
}

}  // namespace ravelin::bench
