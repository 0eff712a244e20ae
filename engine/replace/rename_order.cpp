#include "engine/replace/rename_order.hpp"

#include <limits>
#include <unordered_map>
#include <unordered_set>

#include "host/temporary_name.hpp"
#include "host/text/text.hpp"

namespace ravelin::engine::replace {

std::string default_name_key(std::string_view name) {
    return host::utf8::fold_key(name);
}

namespace {

constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
constexpr std::size_t kOther = kNone - 1;  // a name held by a file not in the run

}  // namespace

RenameOrder order_renames(const std::vector<PlannedRename>& planned,
                          const std::vector<std::string>& others, NameKey key) {
    const std::size_t n = planned.size();
    RenameOrder order;
    order.refused.assign(n, OrderRefusal::none);

    std::vector<std::string> old_key(n), new_key(n);
    std::unordered_map<std::string, std::size_t> holder;  // key -> who holds it now
    for (const std::string& name : others) holder.emplace(key(name), kOther);
    std::vector<bool> moving(n);
    for (std::size_t i = 0; i < n; ++i) {
        old_key[i] = key(planned[i].old_name);
        new_key[i] = key(planned[i].new_name);
        // Two entries of one key (case twins) keep it taken whichever of them moves.
        const auto [at, fresh] = holder.emplace(old_key[i], i);
        if (!fresh) at->second = kOther;
        moving[i] = planned[i].new_name != planned[i].old_name;
    }

    // Refuse until every remaining rename's target is free or given up by another mover; a
    // refusal keeps its name taken, which can refuse another rename in turn.
    for (bool changed = true; changed;) {
        changed = false;
        std::unordered_map<std::string, std::size_t> claimed;
        for (std::size_t i = 0; i < n; ++i) {
            if (!moving[i]) continue;
            const auto h = holder.find(new_key[i]);
            const std::size_t who = h == holder.end() ? kNone : h->second;
            const bool held = who != kNone && who != i && (who == kOther || !moving[who]);
            const bool twice = !claimed.emplace(new_key[i], i).second;
            if (held || twice) {
                moving[i] = false;
                order.refused[i] = OrderRefusal::taken;
                changed = true;
            }
        }
    }

    // next[i]: the mover whose old name i takes; pred[j]: the mover that takes j's old name.
    std::vector<std::size_t> next(n, kNone), pred(n, kNone);
    for (std::size_t i = 0; i < n; ++i) {
        if (!moving[i]) continue;
        const auto h = holder.find(new_key[i]);
        if (h != holder.end() && h->second != i && h->second < kOther) {
            next[i] = h->second;
            pred[h->second] = i;
        }
    }

    std::vector<bool> done(n);
    const auto emit_chain_from = [&](std::size_t i) {
        // i's target is free: i moves, then the file that takes i's old name, and so on.
        for (; i != kNone && !done[i]; i = pred[i]) {
            done[i] = true;
            order.steps.push_back({i, StepKind::direct, planned[i].old_name, planned[i].new_name});
        }
    };
    for (std::size_t i = 0; i < n; ++i)
        if (moving[i] && next[i] == kNone) emit_chain_from(i);

    // What is left are cycles. Each goes through a temporary name no entry of the folder has.
    std::unordered_set<std::string> used;
    for (const auto& [k, who] : holder) used.insert(k);
    for (std::size_t i = 0; i < n; ++i)
        if (moving[i]) used.insert(new_key[i]);
    for (std::size_t c = 0; c < n; ++c) {
        if (!moving[c] || done[c]) continue;
        std::string temporary;
        for (int attempt = 0;; ++attempt) {
            temporary = host::temporary_name(planned[c].new_name, attempt);
            if (used.insert(key(temporary)).second) break;
        }
        done[c] = true;
        order.steps.push_back({c, StepKind::to_temporary, planned[c].old_name, temporary});
        emit_chain_from(pred[c]);
        order.steps.push_back({c, StepKind::from_temporary, temporary, planned[c].new_name});
    }
    return order;
}

}  // namespace ravelin::engine::replace
