#pragma once
// Qt's own texts (standard buttons, the edit fields' context menus) in German.

namespace ravelin::qt {

// Loads Qt's German translation from where Qt keeps its translations, once per application.
// False when it is not there; the message boxes name their buttons in German either way.
bool use_german_translation();

}  // namespace ravelin::qt
