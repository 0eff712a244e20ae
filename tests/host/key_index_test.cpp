#include "host/key_index.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

namespace ravelin::host {
namespace {

// Random puts, exchanges, erases and finds against std::unordered_map. The hashes given to the
// index are made to collide in few buckets, so that runs of full buckets form, wrap round the end
// of the table and are taken apart again by erases.
TEST(KeyIndex, AgreesWithAMapThroughCollisionsGrowthAndErases) {
    // 0: the real hash; 1: seven buckets at the start of the table; 2: five at its end, so
    // that their run wraps round to the start.
    for (const int spread : {0, 1, 2}) {
        std::mt19937 random(static_cast<uint32_t>(spread));
        std::vector<std::string> keys;  // the caller's keys, by slot
        for (int i = 0; i < 600; ++i) keys.push_back("name_" + std::to_string(i));
        const auto key_of = [&](uint32_t slot) -> std::string_view { return keys[slot]; };
        const auto hash_of = [&](std::string_view key) -> std::size_t {
            const std::size_t h = KeyIndex::hash(key);
            if (spread == 1) return h % 7;
            if (spread == 2) return 0xFFFFFFFFu - h % 5;
            return h;
        };
        KeyIndex index;
        std::unordered_map<std::string, uint32_t> model;
        for (int step = 0; step < 20000; ++step) {
            const uint32_t slot = random() % keys.size();
            const std::string& key = keys[slot];
            switch (random() % 4) {
                case 0:
                    index.put(key, hash_of(key), slot, key_of);
                    model[key] = slot;
                    break;
                case 1:
                    index.erase(key, hash_of(key), key_of);
                    model.erase(key);
                    break;
                case 2: {
                    // Stores as put does and tells what was stored before.
                    const auto before = model.find(key);
                    ASSERT_EQ(index.exchange(key, hash_of(key), slot, key_of),
                              before == model.end() ? KeyIndex::kNone : before->second)
                        << "step " << step;
                    model[key] = slot;
                    break;
                }
                default:
                    break;
            }
            ASSERT_EQ(index.size(), model.size()) << "step " << step;
            const std::string& probe = keys[random() % keys.size()];
            const auto it = model.find(probe);
            ASSERT_EQ(index.find(probe, hash_of(probe), key_of),
                      it == model.end() ? KeyIndex::kNone : it->second)
                << "step " << step << " spread " << spread;
        }
        for (const auto& [key, slot] : model)
            EXPECT_EQ(index.find(key, hash_of(key), key_of), slot);
    }
}

}  // namespace
}  // namespace ravelin::host
