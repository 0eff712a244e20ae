/*
 * Collects a folder's renames and hands them out as steps: in the order held when no new name is
 * another's old name, otherwise through order_renames. hold only appends and drops the cached
 * answer of needs_order, which is worked out again when next asked for. take empties the held set,
 * so the object can go on to the next folder.
 */
#include "engine/replace/held_renames.hpp"

#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace ravelin::engine::replace {

void HeldRenames::hold(std::string_view old_name, std::string_view new_name, uint32_t tag,
                       uint8_t how) {
    held_.push_back({std::string(old_name), std::string(new_name)});
    // Entry i here belongs to rename i in held_; take finds the tag of a step by that shared
    // index.
    tags_.push_back({tag, how});
    needs_order_.reset();
}

namespace {

// Whether a rename's new name is another one's old name.
bool needs_order_of(const std::vector<PlannedRename>& held) {
    if (held.size() < 2) return false;
    std::unordered_map<std::string, std::size_t> old_keys;
    old_keys.reserve(held.size());
    for (std::size_t i = 0; i < held.size(); ++i)
        old_keys.emplace(default_name_key(held[i].old_name), i);
    for (std::size_t i = 0; i < held.size(); ++i) {
        const auto at = old_keys.find(default_name_key(held[i].new_name));
        // With a -> b and b -> c held, b is found under the second index and an order is needed. A
        // change of case only, a -> A, finds itself and does not count.
        if (at != old_keys.end() && at->second != i) return true;
    }
    return false;
}

}  // namespace

bool HeldRenames::needs_order() const {
    if (!needs_order_) needs_order_ = needs_order_of(held_);
    return *needs_order_;
}

std::vector<HeldRenames::Step> HeldRenames::take(const std::vector<std::string>& others) {
    const bool ordered = needs_order();
    needs_order_.reset();
    // The old_name views of the steps point into taken_, so it is filled before the first step is
    // made and left alone until the next take.
    taken_ = std::exchange(held_, {});
    const std::vector<Held> tags = std::exchange(tags_, {});
    std::vector<Step> steps;
    steps.reserve(taken_.size());
    const auto step = [&](std::size_t i, StepKind kind, std::string from, std::string to) {
        steps.push_back(
            {tags[i].tag, tags[i].how, kind, std::move(from), std::move(to), taken_[i].old_name});
    };
    if (!ordered) {
        for (std::size_t i = 0; i < taken_.size(); ++i)
            step(i, StepKind::direct, taken_[i].old_name, taken_[i].new_name);
        return steps;
    }
    // A name of the folder is another's only when no held rename gives it up.
    std::unordered_set<std::string> movers;
    for (const PlannedRename& p : taken_) movers.insert(p.old_name);
    std::vector<std::string> staying;
    staying.reserve(others.size());
    for (const std::string& name : others)
        if (!movers.contains(name)) staying.push_back(name);
    const RenameOrder order = order_renames(taken_, staying);
    for (const RenameStep& s : order.steps) step(s.pair, s.kind, s.from, s.to);
    // The renames the order refuses come last: their targets stay taken, and the host says so.
    for (std::size_t i = 0; i < taken_.size(); ++i)
        if (order.refused[i] != OrderRefusal::none)
            step(i, StepKind::direct, taken_[i].old_name, taken_[i].new_name);
    return steps;
}

}  // namespace ravelin::engine::replace
