#pragma once
// The preview window as plain data: one row per entry of a run's plan, in the order the run
// takes them, with the old name, the new name and what happens in German words; the counts
// above the table; the choice to show only the rows that will not be done.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/plan.hpp"
#include "engine/plan_texts.hpp"
#include "ui/frm2.hpp"

namespace ravelin::ui {

// Makes the plan of what Start would do now, without changing anything (engine/plan.hpp): the
// window's settings, its file list and the folder its browser shows.
// look as in engine::make_plan.
[[nodiscard]] engine::Plan plan_of_start(Frm2& f, const engine::PlanLook& look = {});

// Watches a plan being made: told how far it is (done of total entries, total -1 when not known
// in advance, as the runs count them), and asked once per entry whether to go on. A plan
// stopped so is incomplete (Plan::complete false).
class PlanProgress {
  public:
    virtual ~PlanProgress() = default;
    virtual void files_done(int32_t done, int32_t total) = 0;
    [[nodiscard]] virtual bool go_on() = 0;
};
// The same, watched: the window's own progress line stays as it is.
[[nodiscard]] engine::Plan plan_of_start(Frm2& f, PlanProgress& progress);

// The preview's rows and texts (engine/plan_texts.hpp).
using Preview = engine::PlanRows;
using engine::counts_text;
using engine::fate_text;
using engine::refusal_text;

}  // namespace ravelin::ui
