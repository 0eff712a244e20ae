#include "ui/preview.hpp"

#include <algorithm>
#include <string_view>
#include <utility>

#include "engine/replace_action.hpp"
#include "host/path_shape.hpp"
#include "host/text/text.hpp"
#include "ui/file_list.hpp"
#include "ui/window_ports.hpp"

namespace ravelin::ui {

namespace {

// How far a plan is: the window lets its events through (its busy label stays as it is), and the
// count goes to the plan's watcher, or without one to the window's progress line.
class WatchedProgress final : public engine::Progress {
  public:
    WatchedProgress(Frm2& f, PlanProgress* progress) : f_(f), progress_(progress) {}
    ~WatchedProgress() override { f_.progress.visible = false; }  // the plan is made
    bool tick(int32_t done, int32_t total) override {
        if (!f_.process_events()) return false;  // the program is ending
        if (progress_ == nullptr) {
            show_count(f_, done, total);
            return true;
        }
        if (!progress_->go_on()) return false;
        if (done != 0 || total >= 0) progress_->files_done(done, total);  // something counted
        return true;
    }

  private:
    Frm2& f_;
    PlanProgress* progress_;
};

engine::Plan plan_with(Frm2& f, const engine::PlanLook& look, PlanProgress* progress) {
    WatchedProgress watched(f, progress);
    // The request of Start, with its copy of the list (which shares the window's entries); the
    // chain passes list their folders over the plan's host by the list's pattern.
    engine::RunServices services = window_services(f, watched);
    return engine::plan(start_request(f), services, look);
}

}  // namespace

engine::Plan plan_of_start(Frm2& f, const engine::PlanLook& look) {
    return plan_with(f, look, nullptr);
}

engine::Plan plan_of_start(Frm2& f, PlanProgress& progress) {
    return plan_with(f, {}, &progress);
}

}  // namespace ravelin::ui
