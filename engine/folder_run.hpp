#pragma once
// The Start button: applies the current action to the selected files of the folder shown.

#include <string_view>

#include "ui/frm2.hpp"

namespace ravelin::engine {

void cmdstart_Click(ui::Frm2& f);

// The logbook an action writes to in the folder modes, or "" for none.
[[nodiscard]] std::string_view logbuch_der_aktion(std::string_view aktion);

}  // namespace ravelin::engine
