#pragma once
// The Start button in the mode "unterverzeichnis": the current folder with all its subfolders.
// The walk renames the files of the tree at once; numbering and shortening instead work through
// the chain of folders from the browser's folder down to the deepest one that holds a file.

#include <string>

#include "ui/frm2.hpp"

namespace ravelin::engine {

// The subfolder branch of the Start handler, after its opening steps.
void unterverzeichnis_lauf(ui::Frm2& f);

// Walks a folder depth-first and treats every file of the tree as the action requires. False
// when the undo journal could not be written: then nothing further is renamed.
bool GetAllFiles(ui::Frm2& f, std::string& directory, const std::string& mask);

// Sets proper_ziel to the folder part of the longest new path in the undo journal.
void alter_ordner(ui::Frm2& f);

// The chain passes: numbering across the chain, shortening name parts to eight characters.
void unter_nummer(ui::Frm2& f);
void unter_kapp(ui::Frm2& f);

}  // namespace ravelin::engine
