#include "ui/preview.hpp"

#include <string_view>
#include <utility>

#include "engine/replace_action.hpp"
#include "host/text.hpp"
#include "ui/file_list.hpp"
#include "ui/window_ports.hpp"

namespace ravelin::ui {

using namespace host::literals;
using engine::FileFate;
using engine::NotDoneReason;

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
    host::Error show_folder(const std::string& folder) override {
        return window_.show_folder(folder);
    }
    const std::vector<engine::ListedFile>& listed_files() override {
        return window_.listed_files();
    }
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
    // The context of Start, with its copy of the list (which shares the window's entries).
    engine::RunContext ctx = start_context(f, ports);
    const std::string pattern = f.filebox.pattern;
    const std::string hidden = f.undo_path();
    // The chain passes move the list as the browser would: the same pattern, the same order.
    const engine::ListFolder list_folder = [pattern, hidden](host::FileSystem& fs,
                                                             const std::string& folder,
                                                             std::vector<engine::ListedFile>& out) {
        engine::FolderListing listing;
        const host::Error e = engine::list_folder(fs, folder, pattern, hidden, listing);
        out = std::move(listing.files);
        return e;
    };
    return engine::make_plan(std::move(ctx), list_folder, look);
}

}  // namespace

engine::Plan plan_of_start(Frm2& f, const engine::PlanLook& look) {
    return plan_with(f, look, nullptr);
}

engine::Plan plan_of_start(Frm2& f, PlanProgress& progress) {
    return plan_with(f, {}, &progress);
}

namespace {

std::string_view reason_text(NotDoneReason reason) {
    if (const std::string_view t = engine::replace_reason_text(reason); !t.empty()) return t;
    switch (reason) {
        case NotDoneReason::none:
        case NotDoneReason::replace_refused:  // told above
            break;
        case NotDoneReason::rule_refused:
            return "geht nicht: die Regel ergibt keinen Namen"_cp;
        case NotDoneReason::name_taken:
            return "geht nicht: Name schon vergeben (auch anders geschrieben)"_cp;
        case NotDoneReason::would_hide:
            return "geht nicht: würde versteckt (Punkt am Anfang)"_cp;
        case NotDoneReason::own_file:
            return "geht nicht: eine Datei des Programms"_cp;
        case NotDoneReason::not_renamable:
            return "geht nicht: Zeichen, die das Rückgängig nicht fasst"_cp;
        case NotDoneReason::too_long:
            return "geht nicht: neuer Name zu lang"_cp;
        case NotDoneReason::folder_part_differs:
            return "geht nicht: läge in einem anderen Ordner"_cp;
        case NotDoneReason::host_error:
            return "geht nicht: Fehler-Nr "_cp;
        case NotDoneReason::journal_not_written:
            return "geht nicht: Rückgängig-Liste nicht schreibbar"_cp;
        case NotDoneReason::program_ending:
            return "geht nicht: Programm wird beendet"_cp;
        case NotDoneReason::folder_replaced:
            return "geht nicht: Ordner inzwischen ersetzt"_cp;
    }
    return "geht nicht"_cp;
}

std::string_view last_name(std::string_view path) {
    if (path.size() > 1 && path.back() == host::kSeparator) path.remove_suffix(1);
    return path.substr(path.rfind(host::kSeparator) + 1);
}

}  // namespace

std::string fate_text(const engine::FileOutcome& o) {
    switch (o.fate) {
        case FileFate::renamed:
            return std::string(o.is_folder ? "Ordner wird umbenannt"_cp : "wird umbenannt"_cp);
        case FileFate::unchanged:
            return std::string("bleibt, wie er ist"_cp);
        case FileFate::not_done:
            break;
    }
    // A rename the host refused because the name is there is a name taken, in plain words.
    if (o.reason == NotDoneReason::host_error && o.error == host::err::file_exists)
        return std::string(reason_text(NotDoneReason::name_taken));
    std::string text(reason_text(o.reason));
    if (o.reason == NotDoneReason::host_error) text += std::to_string(host::number(o.error));
    return text;
}

std::string counts_text(const engine::Plan& plan) {
    return host::cat(std::to_string(plan.renamed), " werden umbenannt, ",
                     std::to_string(plan.unchanged), " bleiben, ", std::to_string(plan.not_done),
                     " gehen nicht");
}

Preview::Preview(const engine::Plan& plan, std::string start_folder)
    : plan_(plan), start_folder_(std::move(start_folder)) {
    if (!start_folder_.empty() && start_folder_.back() != host::kSeparator)
        start_folder_ += host::kSeparator;
    for (std::size_t i = 0; i < plan_.entries.size(); ++i)
        if (plan_.entries.fate(i) == FileFate::not_done)
            not_done_rows_.push_back(static_cast<uint32_t>(i));
}

std::size_t Preview::rows() const {
    return only_not_done_ ? not_done_rows_.size() : plan_.entries.size();
}

engine::FileOutcome Preview::outcome(std::size_t row) const {
    return plan_.entries[index(row)];
}

std::string Preview::shown(const std::string& path) const {
    if (!start_folder_.empty() && path.size() > start_folder_.size() &&
        host::equal_ignoring_case(std::string_view(path).substr(0, start_folder_.size()),
                                  start_folder_))
        return path.substr(start_folder_.size());
    return std::string(last_name(path));
}

std::string Preview::old_name(std::size_t row) const {
    const std::size_t i = index(row);
    if (start_folder_.empty()) return std::string(plan_.entries.name(i));
    return shown(host::cat(plan_.entries.folder(i), plan_.entries.name(i)));
}

std::string Preview::new_name(std::size_t row) const {
    // A last name as it is; a path (the tree's case actions change the folders too) as the old
    // one is shown.
    const std::string_view n = plan_.entries.new_name(index(row));
    return n.find(host::kSeparator) == std::string_view::npos ? std::string(n)
                                                              : shown(std::string(n));
}

void Preview::set_only_not_done(bool only) {
    only_not_done_ = only;
}

}  // namespace ravelin::ui
