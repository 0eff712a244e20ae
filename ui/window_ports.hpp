#pragma once
// What a run needs of the main window while it works, and the run's context built from the
// window's controls.

#include <string>
#include <vector>

#include "engine/run_context.hpp"
#include "engine/run_request.hpp"
#include "ui/frm2.hpp"

namespace ravelin::ui {

// The busy label is the window's own: shown before a run and hidden once it returns (and once
// the tree walk is over).
class WindowPorts final : public engine::Progress {
  public:
    explicit WindowPorts(Frm2& f) : f_(f) {}
    ~WindowPorts() override { f_.progress.visible = false; }  // the run is over
    // The window lets its events through, the busy label takes its next colour, and the
    // progress line shows the count.
    [[nodiscard]] bool tick(int32_t done, int32_t total) override;
    void folder_reached(const engine::ListedFolder& folder) override;
    void walk_ended() override { f_.lblfarbe.visible = false; }

  private:
    Frm2& f_;
};

// The progress line shows done of total (of an unknown total, nothing while done is 0: the line
// stays as it is).
void show_count(Frm2& f, int32_t done, int32_t total);

// The request of the run Start makes now (or its plan), from the window's controls, with a copy
// of the list as it is (which shares the list's entries: a later change of the window's list
// leaves it as it is).
[[nodiscard]] engine::RunRequest start_request(const Frm2& f);
// The request of "Rückgängig!": the journal's folder and the settings, no list.
[[nodiscard]] engine::RunRequest restore_request(const Frm2& f);
// The services of a run started from the window: its journals, its messages and its view.
[[nodiscard]] engine::RunServices window_services(Frm2& f, engine::Progress& progress);

// The same as a run's own context (the engine's tests drive the runs with it); the folder run
// adds the copy of the list.
[[nodiscard]] engine::RunContext run_context(Frm2& f, engine::Progress& progress);

// The context of the run Start makes now (or its plan), with a copy of the list as it is.
[[nodiscard]] engine::RunContext start_context(Frm2& f, engine::Progress& progress);

}  // namespace ravelin::ui
