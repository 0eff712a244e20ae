#pragma once
// Why each file of the list of files not done (listfehler) was not done, in the preview's words;
// for a name already taken, which file holds it.

#include <cstddef>
#include <string>
#include <vector>

#include "engine/run_context.hpp"
#include "ui/frm2.hpp"

namespace ravelin::ui {

// After a run has put its files not done into listfehler (appended at from): notes why, for
// the entries the run said it of. folder: the folder the run worked in (the entries of a
// folder run are last names).
void note_not_done(Frm2& f, const engine::RunReport& report, std::size_t from,
                   const std::string& folder);

// Why the entry in this row of listfehler was not done: the preview's words,
// for a name taken followed by the file that has it, looked up now. "" when nothing is known
// (a row of a restore, a list another writer changed since).
[[nodiscard]] std::string not_done_reason(Frm2& f, std::size_t row);

// Every row's reason without the look-up of a name's holder, for the list's tooltips.
[[nodiscard]] bool knows_reasons(const Frm2& f);

}  // namespace ravelin::ui
