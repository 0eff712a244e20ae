#include "ui/replace_preview.hpp"

#include <utility>

#include "host/text/text.hpp"
#include "ui/preview.hpp"

namespace ravelin::ui {

namespace {

using Clock = std::chrono::steady_clock;

// A plan that stops at its deadline and shows no progress.
class Budget final : public PlanProgress {
  public:
    explicit Budget(Clock::time_point deadline) : deadline_(deadline) {}
    void files_done(int32_t, int32_t) override {}
    bool go_on() override {
        // The clock is read every few files: a file takes microseconds.
        if (!over_ && ++calls_ % 16 == 0) over_ = Clock::now() >= deadline_;
        return !over_;
    }

  private:
    Clock::time_point deadline_;
    uint32_t calls_ = 0;
    bool over_ = false;
};

// The action "ersetzen" with the dialog's rule, for as long as the plan is made; the action and
// the rule as they were afterwards.
class RuleForThePlan {
  public:
    RuleForThePlan(engine::Global& g, const engine::replace::ReplaceRule& rule)
        : g_(g),
          aktion_(std::exchange(g.aktion, std::string(engine::aktion_code::ersetzen))),
          rule_(std::exchange(g.ersetzen_regel, rule)) {}
    ~RuleForThePlan() {
        g_.aktion = std::move(aktion_);
        g_.ersetzen_regel = std::move(rule_);
    }
    RuleForThePlan(const RuleForThePlan&) = delete;
    RuleForThePlan& operator=(const RuleForThePlan&) = delete;

  private:
    engine::Global& g_;
    std::string aktion_;
    engine::replace::ReplaceRule rule_;
};

}  // namespace

ReplacePreview replace_preview(Frm2& f, const engine::replace::ReplaceRule& rule,
                               std::chrono::milliseconds budget) {
    ReplacePreview out;
    const bool tree = f.g.auswahl == engine::auswahl_code::unterverzeichnis;
    if (tree) out.start_folder = f.Dir1.path.empty() ? f.g.ordnerpfad : f.Dir1.path;
    std::size_t selected = 0;
    for (const engine::ListedFile& e : f.filebox.entries)
        if (e.selected) ++selected;
    Budget progress(Clock::now() + budget);
    {
        const RuleForThePlan the_rule(f.g, rule);
        out.plan = plan_of_start(f, progress);
    }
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
