/*
 * Supplies the few colour and list operations of the controls that need more than plain data.
 */
#include "ui/controls.hpp"

#include <algorithm>

namespace ravelin::ui {

Color qb_color(int k) {
    static constexpr Color kPalette[16] = {
        {0, 0, 0},       {0, 0, 128},   {0, 128, 0},   {0, 128, 128},
        {128, 0, 0},     {128, 0, 128}, {128, 128, 0}, {192, 192, 192},
        {128, 128, 128}, {0, 0, 255},   {0, 255, 0},   {0, 255, 255},
        {255, 0, 0},     {255, 0, 255}, {255, 255, 0}, {255, 255, 255},
    };
    // An index outside the table takes the nearest end: -1 gives black, 16 gives white.
    return kPalette[std::clamp(k, 0, 15)];
}

int32_t FileList::list_count() const {
    return static_cast<int32_t>(entries.size());
}

void FileList::select_all() {
    entries.select_all();
}

void ComboBox::add_item(std::string item) {
    // An equal entry goes in after those already there; duplicates are not refused.
    items.insert(std::upper_bound(items.begin(), items.end(), item), std::move(item));
}

}  // namespace ravelin::ui
