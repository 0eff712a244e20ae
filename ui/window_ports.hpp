#pragma once
// What a run needs of the main window while it works, and the run's context built from the
// window's controls.

#include <string>
#include <vector>

#include "engine/run_context.hpp"
#include "engine/run_request.hpp"
#include "ui/frm2.hpp"

namespace ravelin::ui {

class WindowPorts final : public engine::RunPorts {
  public:
    explicit WindowPorts(Frm2& f) : f_(f) {}
    ~WindowPorts() override { f_.progress.visible = false; }  // the run is over
    [[nodiscard]] bool keep_responsive() override { return f_.process_events(); }
    void next_busy_colour() override { f_.next_colour(); }
    void show_busy_label(bool visible) override { f_.lblfarbe.visible = visible; }
    void folder_reached(const engine::ListedFolder& folder) override;
    void reread_list() override { f_.filebox_refresh(); }
    void files_done(int32_t done, int32_t total) override;

  private:
    Frm2& f_;
};

// The request of the run Start makes now (or its plan), from the window's controls, with a copy
// of the list as it is (which shares the list's entries: a later change of the window's list
// leaves it as it is).
[[nodiscard]] engine::RunRequest start_request(const Frm2& f);
// The request of "Rückgängig!": the journal's folder and the settings, no list.
[[nodiscard]] engine::RunRequest restore_request(const Frm2& f);
// The services of a run started from the window: its journals, its messages and its view.
[[nodiscard]] engine::RunServices window_services(Frm2& f, engine::RunPorts& ports);

// The same as a run's own context (the engine's tests drive the runs with it); the folder run
// adds the copy of the list.
[[nodiscard]] engine::RunContext run_context(Frm2& f, engine::RunPorts& ports);

// The context of the run Start makes now (or its plan), with a copy of the list as it is.
[[nodiscard]] engine::RunContext start_context(Frm2& f, engine::RunPorts& ports);

}  // namespace ravelin::ui
