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

// The window's ports, with the plan's progress told to its watcher instead of the window.
class WatchedPorts final : public engine::RunPorts {
  public:
    WatchedPorts(Frm2& f, PlanProgress* progress) : window_(f), progress_(progress) {}
    bool keep_responsive() override {
        const bool window = window_.keep_responsive();
        return window && (progress_ == nullptr || progress_->go_on());
    }
    void next_busy_colour() override { window_.next_busy_colour(); }
    void show_busy_label(bool visible) override { window_.show_busy_label(visible); }
    void reread_list() override { window_.reread_list(); }
    void files_done(int32_t done, int32_t total) override {
        if (progress_ != nullptr)
            progress_->files_done(done, total);
        else
            window_.files_done(done, total);
    }

  private:
    WindowPorts window_;
    PlanProgress* progress_;
};

engine::Plan plan_with(Frm2& f, const engine::PlanLook& look, PlanProgress* progress) {
    WatchedPorts ports(f, progress);
    // The request of Start, with its copy of the list (which shares the window's entries); the
    // chain passes list their folders over the plan's host by the list's pattern.
    engine::RunServices services = window_services(f, ports);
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
