#pragma once
// An index from keys to slot numbers for the folder listings, made for a folder of many thousand
// names that a run renames one after the other: open addressing with linear probing, each
// bucket eight bytes (part of the key's hash and the slot), so that a lookup, an insert and an
// erase each touch one or two cache lines and allocate nothing. The keys themselves stay with
// the caller, who tells the index a slot's key whenever one has to be compared.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

namespace ravelin::host {

// Asks for the memory at p to be brought towards the cache, without waiting for it. (GCC 12
// drops a __builtin_prefetch under a condition; the instruction itself stays.)
inline void fetch_early(const void* p) {
#if defined(__x86_64__) || defined(__i386__)
    asm volatile("prefetcht0 %0" : : "m"(*static_cast<const char*>(p)));
#else
    __builtin_prefetch(p);
#endif
}

class KeyIndex {
  public:
    static constexpr uint32_t kNone = UINT32_MAX;

    static std::size_t hash(std::string_view key) { return std::hash<std::string_view>{}(key); }

    [[nodiscard]] std::size_t size() const { return size_; }

    // Room for n keys without growing.
    void reserve(std::size_t n) {
        std::size_t want = 16;
        while (want < 2 * n) want *= 2;
        if (want > buckets_.size()) rebuild(want);
    }

    // The slot stored for key, or kNone. key_of(slot) gives a stored slot's key.
    template <class KeyOf>
    [[nodiscard]] uint32_t find(std::string_view key, std::size_t h, const KeyOf& key_of) const {
        return find_if(h, [&](uint32_t slot) { return key_of(slot) == key; });
    }

    // The same with a test of its own: is_key(slot) tells whether a stored slot's key is the
    // one looked for (a caller may know cheaper ways to tell than comparing keys).
    template <class IsKey>
    [[nodiscard]] uint32_t find_if(std::size_t h, const IsKey& is_key) const {
        const std::size_t at = position(h, is_key);
        return at == kAbsent ? kNone : buckets_[at].slot;
    }

    // Stores slot under key, or replaces the slot stored under it.
    template <class KeyOf>
    void put(std::string_view key, std::size_t h, uint32_t slot, const KeyOf& key_of) {
        put_if(h, slot, [&](uint32_t s) { return key_of(s) == key; });
    }

    // The same with a test of its own (see find_if).
    template <class IsKey>
    void put_if(std::size_t h, uint32_t slot, const IsKey& is_key) {
        if (const std::size_t at = position(h, is_key); at != kAbsent) {
            buckets_[at].slot = slot;
            return;
        }
        if (2 * (size_ + 1) > buckets_.size()) rebuild(buckets_.empty() ? 16 : 2 * buckets_.size());
        const std::size_t mask = buckets_.size() - 1;
        std::size_t i = h & mask;
        while (buckets_[i].slot != kNone) i = (i + 1) & mask;
        buckets_[i] = {static_cast<uint32_t>(h), slot};
        ++size_;
    }

    // The same, returning the slot stored under key before (kNone when there was none).
    template <class KeyOf>
    uint32_t exchange(std::string_view key, std::size_t h, uint32_t slot, const KeyOf& key_of) {
        if (2 * (size_ + 1) > buckets_.size()) rebuild(buckets_.empty() ? 16 : 2 * buckets_.size());
        const std::size_t mask = buckets_.size() - 1;
        const auto part = static_cast<uint32_t>(h);
        std::size_t i = h & mask;
        for (; buckets_[i].slot != kNone; i = (i + 1) & mask)
            if (buckets_[i].hash == part && key_of(buckets_[i].slot) == key)
                return std::exchange(buckets_[i].slot, slot);
        buckets_[i] = {part, slot};
        ++size_;
        return kNone;
    }

    // The same with a test of its own (see find_if).
    template <class IsKey>
    uint32_t exchange_if(std::size_t h, uint32_t slot, const IsKey& is_key) {
        if (const std::size_t at = position(h, is_key); at != kAbsent)
            return std::exchange(buckets_[at].slot, slot);
        put_if(h, slot, [](uint32_t) { return false; });
        return kNone;
    }

    // Takes key out (nothing happens when it is not there).
    template <class KeyOf>
    void erase(std::string_view key, std::size_t h, const KeyOf& key_of) {
        erase_if(h, [&](uint32_t s) { return key_of(s) == key; });
    }

    // The same with a test of its own (see find_if).
    template <class IsKey>
    void erase_if(std::size_t h, const IsKey& is_key) {
        std::size_t hole = position(h, is_key);
        if (hole == kAbsent) return;
        const std::size_t mask = buckets_.size() - 1;
        buckets_[hole].slot = kNone;
        --size_;
        // Later buckets of the same run move into the hole when their home lies at or before it.
        for (std::size_t j = (hole + 1) & mask; buckets_[j].slot != kNone; j = (j + 1) & mask) {
            const std::size_t home = buckets_[j].hash & mask;
            const bool stays = hole <= j ? (home > hole && home <= j) : (home > hole || home <= j);
            if (stays) continue;
            buckets_[hole] = buckets_[j];
            buckets_[j].slot = kNone;
            hole = j;
        }
    }

    // Brings the bucket where a lookup of hash h begins towards the cache, so that a lookup a
    // moment later does not wait for it.
    void prefetch(std::size_t h) const {
        if (!buckets_.empty()) fetch_early(&buckets_[h & (buckets_.size() - 1)]);
    }
    // The slot of the first bucket whose part of the hash is h's, without comparing keys: what a
    // lookup of h is likely to find (kNone when nothing is stored there).
    [[nodiscard]] uint32_t probable(std::size_t h) const {
        return find_if(h, [](uint32_t) { return true; });
    }

  private:
    struct Bucket {
        uint32_t hash = 0;
        uint32_t slot = kNone;  // the value; kNone marks an empty bucket
    };
    static constexpr std::size_t kAbsent = SIZE_MAX;

    // The bucket holding key, or kAbsent.
    template <class IsKey>
    std::size_t position(std::size_t h, const IsKey& is_key) const {
        if (buckets_.empty()) return kAbsent;
        const std::size_t mask = buckets_.size() - 1;
        const auto part = static_cast<uint32_t>(h);
        for (std::size_t i = h & mask;; i = (i + 1) & mask) {
            const Bucket& b = buckets_[i];
            if (b.slot == kNone) return kAbsent;
            if (b.hash == part && is_key(b.slot)) return i;
        }
    }

    // The stored part of the hash holds at least as many bits as any table size needs.
    void rebuild(std::size_t count) {
        std::vector<Bucket> old(count);
        old.swap(buckets_);
        const std::size_t mask = count - 1;
        for (const Bucket& b : old) {
            if (b.slot == kNone) continue;
            std::size_t i = b.hash & mask;
            while (buckets_[i].slot != kNone) i = (i + 1) & mask;
            buckets_[i] = b;
        }
    }

    std::vector<Bucket> buckets_;
    std::size_t size_ = 0;
};

}  // namespace ravelin::host
