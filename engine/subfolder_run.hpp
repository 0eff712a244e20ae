#pragma once
// The Start button in the mode "unterverzeichnis": the current folder with all its subfolders.

#include "ui/frm2.hpp"

namespace ravelin::engine {

void unterverzeichnis_lauf(ui::Frm2& f);

}  // namespace ravelin::engine
