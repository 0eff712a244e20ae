#pragma once
/// \file
/// "Suchen und Ersetzen" carries a folder's renames out in the order that frees each target
/// first, not in the order of the file list (or of the walk): what it tells of its entries is
/// held here and told on in the order the run met them, so that the preview, the live table and
/// the run's outcomes read as the file list does.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/outcome.hpp"

namespace ravelin::engine::replace {

class OrderedOutcomes final : public OutcomeSink {
  public:
    explicit OrderedOutcomes(OutcomeSink* sink) : sink_(sink) {}
    // The run meets an entry: its outcome takes this place (the first meeting counts).
    void meet(const std::string& path) { places_.emplace(path, places_.size()); }
    void entry(const OutcomeView& outcome) override;
    // Tells everything held, in its places, to the sink.
    void flush();

  private:
    OutcomeSink* sink_;
    std::unordered_map<std::string, uint64_t> places_;
    std::vector<std::pair<uint64_t, FileOutcome>> held_;
};

}  // namespace ravelin::engine::replace
