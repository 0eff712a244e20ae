#include "engine/replace/ordered_outcomes.hpp"

#include <algorithm>

namespace ravelin::engine::replace {

void OrderedOutcomes::entry(const OutcomeView& outcome) {
    FileOutcome owned = outcome.owned();
    // An entry the run did not meet as a file (a folder) comes where it is told.
    const auto [at, fresh] = places_.emplace(owned.path, places_.size());
    held_.emplace_back(at->second, std::move(owned));
}

void OrderedOutcomes::flush() {
    std::stable_sort(held_.begin(), held_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    if (sink_ != nullptr)
        for (const auto& [place, outcome] : held_) sink_->entry(outcome);
    held_.clear();
    places_.clear();
}

}  // namespace ravelin::engine::replace
