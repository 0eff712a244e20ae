#pragma once
// What the benchmarks share.

#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace ravelin::bench {

// A new folder in the folder TMPDIR names (default /tmp), so that the same case can be measured
// on tmpfs and on a disk; the caller removes it.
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

// The median of a case's rounds: a busy moment of the machine moves it less than the mean, and
// unlike the best it does not reward a lucky round.
inline double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    if (n == 0) return 0;
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace ravelin::bench
