#pragma once
// The property under which every widget and menu item carries its help topic number: F1 opens
// the help there, and tests find it by this name.

namespace ravelin::qt {

inline constexpr const char* kHelpTopic = "helpTopic";

}  // namespace ravelin::qt
