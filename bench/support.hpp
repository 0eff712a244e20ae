#pragma once
// What the benchmarks share.

#include <fcntl.h>
#include <stdio.h>  // renameat2
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/global.hpp"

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

// The program's state for a run over the files of folder in the window's folder mode, with the
// program's own files (journal, logbooks) in program_folder.
inline engine::Global folder_mode_state(const std::filesystem::path& program_folder,
                                        const std::filesystem::path& folder,
                                        bool logbooks_on = false) {
    engine::Global g;
    g.programmpfad = program_folder.string() + "/";
    g.ordnerpfad = folder.string() + "/";
    g.auswahl = std::string(engine::auswahl_code::verzeichnis);
    g.logbuch_an = logbooks_on ? 1 : 0;
    return g;
}

// n empty files in folder, named by format (one %zu: the file's number).
inline void make_files(const std::filesystem::path& folder, std::size_t n, const char* format) {
    for (std::size_t i = 0; i < n; ++i) {
        char name[128];
        std::snprintf(name, sizeof name, format, i);
        const int fd = open((folder / name).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        if (fd < 0) {
            std::perror("open");
            std::exit(1);
        }
        close(fd);
    }
}

// The median of a case's rounds: a busy moment of the machine moves it less than the mean, and
// unlike the best it does not reward a lucky round.
inline double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    if (n == 0) return 0;
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Renames every pair from -> to in folder with renameat2, the bare loop a case is measured
// against, and returns the microseconds it took.
inline double bare_renames(const std::filesystem::path& folder,
                           const std::vector<std::string>& from,
                           const std::vector<std::string>& to) {
    const int dfd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const auto t0 = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < from.size(); ++i)
        if (renameat2(dfd, from[i].c_str(), dfd, to[i].c_str(), RENAME_NOREPLACE) != 0) {
            std::perror("renameat2");
            std::exit(1);
        }
    const auto t1 = std::chrono::steady_clock::now();
    close(dfd);
    return std::chrono::duration<double, std::micro>(t1 - t0).count();
}

// A field of /proc/self/status in bytes (VmRSS: the resident size, VmHWM: its peak).
inline std::size_t status_bytes(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::size_t len = std::strlen(field);
    while (std::getline(in, line))
        if (line.compare(0, len, field) == 0 && line.size() > len && line[len] == ':')
            return std::strtoull(line.c_str() + len + 1, nullptr, 10) * 1024;
    return 0;
}

// Lets the peak resident size start again from the size now, so that the peak measured is that
// of what follows (where the kernel allows it; otherwise the peak is the whole program's).
inline void reset_peak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

}  // namespace ravelin::bench
