#include "ui/replace_preview.hpp"

#include <utility>

#include "engine/folder_listing.hpp"
#include "host/text.hpp"
#include "ui/preview.hpp"
#include "ui/window_ports.hpp"

namespace ravelin::ui {

namespace {

using Clock = std::chrono::steady_clock;

// The window's ports, with a plan that stops at its deadline and tells the window nothing.
class BudgetPorts final : public engine::RunPorts {
  public:
    BudgetPorts(Frm2& f, Clock::time_point deadline) : window_(f), deadline_(deadline) {}
    bool keep_responsive() override {
        // The clock is read every few files: a file takes microseconds.
        if (++calls_ % 16 != 0) return !over_;
        over_ = Clock::now() >= deadline_;
        return !over_;
    }
    void next_busy_colour() override {}
    void show_busy_label(bool) override {}
    host::Error show_folder(const std::string& folder) override {
        return window_.show_folder(folder);
    }
    const std::vector<engine::ListedFile>& listed_files() override {
        return window_.listed_files();
    }
    void reread_list() override { window_.reread_list(); }
    [[nodiscard]] bool over() const { return over_; }

  private:
    WindowPorts window_;
    Clock::time_point deadline_;
    uint32_t calls_ = 0;
    bool over_ = false;
};

}  // namespace

ReplacePreview replace_preview(Frm2& f, const engine::replace::ReplaceRule& rule,
                               std::chrono::milliseconds budget) {
    ReplacePreview out;
    BudgetPorts ports(f, Clock::now() + budget);
    engine::RunContext ctx = start_context(f, ports);
    ctx.input.action = engine::Action::replace;
    ctx.input.params.ersetzen = rule;
    ctx.outcomes = nullptr;
    const bool tree = f.g.auswahl == engine::auswahl_code::unterverzeichnis;
    if (tree) out.start_folder = ctx.input.start_folder;
    std::size_t selected = 0;
    for (const engine::ListedFile& e : ctx.input.files)
        if (e.selected) ++selected;
    const std::string pattern = f.filebox.pattern;
    const std::string hidden = f.undo_path();
    const engine::ListFolder list_folder = [pattern, hidden](host::FileSystem& fs,
                                                             const std::string& folder,
                                                             std::vector<engine::ListedFile>& o) {
        engine::FolderListing listing;
        const host::Error e = engine::list_folder(fs, folder, pattern, hidden, listing);
        o = std::move(listing.files);
        return e;
    };
    out.plan = engine::make_plan(std::move(ctx), list_folder);
    out.cut = !out.plan.complete;
    out.counts = counts_text(out.plan);
    if (out.cut) {
        const std::size_t shown = out.plan.entries.size();
        out.rest = !tree && selected > shown ? selected - shown : 0;
        out.counts += out.rest > 0
                          ? host::cat(" (die ersten ", std::to_string(shown), " von ",
                                      std::to_string(selected), " Dateien, ",
                                      std::to_string(out.rest), " weitere nicht berechnet)")
                          : std::string(" (die ersten Dateien, weitere nicht berechnet)");
    }
    return out;
}

}  // namespace ravelin::ui
