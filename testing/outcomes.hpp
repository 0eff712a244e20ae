#pragma once
// What the tests of the plan against the run share: the run's outcomes collected in order, two
// outcomes compared field by field, and an empty file made at a host path.

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "engine/outcome.hpp"

namespace ravelin::testing {

class CollectOutcomes final : public engine::OutcomeSink {
  public:
    void entry(const engine::OutcomeView& o) override { all.push_back(o.owned()); }
    std::vector<engine::FileOutcome> all;
};

inline bool same_outcome(const engine::FileOutcome& a, const engine::FileOutcome& b) {
    return a.path == b.path && a.new_name == b.new_name && a.is_folder == b.is_folder &&
           a.fate == b.fate && a.reason == b.reason && a.error == b.error;
}

// Makes an empty file at a host path (its folder must be there).
inline void make_file(const std::filesystem::path& p) {
    const int fd = ::open(p.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0) << p;
    ::close(fd);
}

}  // namespace ravelin::testing
