/*
 * Moves a search-and-replace rule between the dialog's controls and ReplaceRule, and lets it be
 * taken only while it compiles and its counter texts are numbers. show_replace_dialog fills the
 * controls and then waits in show_modal; meanwhile the handlers work on the same ReplaceDialog.
 * They report back through d.taken, and the window's rule is written only after the dialog has
 * closed with that flag set.
 */
#include "ui/replace_dialog.hpp"

#include <charconv>

#include "app/recent_rules.hpp"
#include "host/text/text.hpp"

namespace ravelin::ui {

using namespace std::string_view_literals;
using engine::replace::ReplaceRule;

namespace {

// The whole text must be one number: "12" and "-3" pass, while "", " 5", "+5", "12a" and a value
// too big for int64_t fail. "12a" still leaves 12 in out, so out counts only when the result is
// true.
bool number_of(const std::string& text, int64_t& out) {
    const char* end = text.data() + text.size();
    const auto [at, ec] = std::from_chars(text.data(), end, out);
    return !text.empty() && ec == std::errc{} && at == end;
}

}  // namespace

ReplaceDialog::ReplaceDialog() {
    lblsuchen.caption = "&Suchen:";
    txtsuchen.focus = true;
    lbldurch.caption = "Ersetzen &durch:";
    for (Label* l : {&fehlersuchen, &fehlerdurch, &fehlerzaehler}) {
        l->forecolor = kRed;
        l->visible = false;
    }
    chkregex.caption = "&regulärer Ausdruck";
    chkgrossklein.caption = "&Groß/klein beachten";
    chkendung.caption = "mit E&ndung";
    lblstart.caption = "Zähler &beginnt bei";
    txtstart.text = "1";
    lblschritt.caption = "Sc&hrittweite";
    txtschritt.text = "1";
    cmduebernehmen.caption =
        "&Ü"
        "bernehmen";
    cmdabbrechen.caption = "Abbrechen";
    for (Label* l : {&lblsuchen, &lbldurch, &lblstart, &lblschritt}) l->help = kReplaceHelp;
    for (TextBox* t : {&txtsuchen, &txtdurch, &txtstart, &txtschritt}) t->help = kReplaceHelp;
    cmduebernehmen.help = kReplaceHelp;
    cmdabbrechen.help = kReplaceHelp;
}

DialogRule rule_of(const ReplaceDialog& d) {
    DialogRule out;
    ReplaceRule& r = out.rule;
    r.suchen = d.txtsuchen.text;
    r.durch = d.txtdurch.text;
    r.regex = d.chkregex.value;
    r.gross_klein = d.chkgrossklein.value;
    r.mit_endung = d.chkendung.value;
    // A bad start text ends the test before the step is read, which then keeps the rule's default.
    // Both counter values may be used only when counter_ok is true.
    out.counter_ok = number_of(d.txtstart.text, r.zaehler_start) &&
                     number_of(d.txtschritt.text, r.zaehler_schritt);
    return out;
}

void show_rule(ReplaceDialog& d, const ReplaceRule& rule) {
    d.txtsuchen.text = rule.suchen;
    d.txtdurch.text = rule.durch;
    d.chkregex.value = rule.regex;
    d.chkgrossklein.value = rule.gross_klein;
    d.chkendung.value = rule.mit_endung;
    d.txtstart.text = std::to_string(rule.zaehler_start);
    d.txtschritt.text = std::to_string(rule.zaehler_schritt);
}

void replace_dialog_changed(Frm2& f, ReplaceDialog& d) {
    (void)f;
    const DialogRule given = rule_of(d);
    const engine::replace::CompiledRule::Made made =
        engine::replace::CompiledRule::compile(given.rule);
    // Both messages are cleared first, or an error from the previous text would stay under its box
    // after it was corrected.
    d.fehlersuchen.visible = d.fehlerdurch.visible = false;
    d.fehlersuchen.caption.clear();
    d.fehlerdurch.caption.clear();
    if (made.error) {
        Label& under = made.error->field == engine::replace::RuleField::suchen ? d.fehlersuchen
                                                                               : d.fehlerdurch;
        under.caption = made.error->message;
        under.visible = true;
    }
    d.fehlerzaehler.visible = !given.counter_ok;
    d.fehlerzaehler.caption =
        given.counter_ok ? std::string() : std::string("Zähler: ganze Zahlen, bitte");
    d.cmduebernehmen.enabled = !made.error && given.counter_ok;
}

void recent_rule_chosen(Frm2& f, ReplaceDialog& d, std::size_t index) {
    if (index >= d.recent.size()) return;
    show_rule(d, d.recent[index]);
    // show_rule changes only the inputs, so the errors and the button must be worked out again for
    // the rule brought back.
    replace_dialog_changed(f, d);
}

void cmduebernehmen_Click(Frm2& f, ReplaceDialog& d) {
    // Checked again on the present texts, so the decision does not rest on an enabled flag set
    // before the last change.
    replace_dialog_changed(f, d);
    if (!d.cmduebernehmen.enabled) return;
    d.taken = true;
    d.visible = false;
}

void cmdabbrechen_Click(Frm2& f, ReplaceDialog& d) {
    (void)f;
    d.taken = false;
    d.visible = false;
}

bool show_replace_dialog(Frm2& f, ReplaceDialog& d) {
    // A dialog that keeps no rule (the batch mode's preview) reads no file of the program's
    // folder either.
    if (d.remember) d.recent = app::read_recent_rules(f.fs, f.g.programmpfad);
    show_rule(d, f.g.ersetzen_regel);
    d.txtsuchen.focus = true;
    // Reset before showing, so that a dialog closed without either button does not count as taken
    // because of an earlier use.
    d.taken = false;
    replace_dialog_changed(f, d);
    d.visible = true;
    f.view.show_modal(engine::Form::ersetzen);
    d.visible = false;
    if (!d.taken) return false;
    f.g.ersetzen_regel = rule_of(d).rule;
    if (d.remember) app::remember_rule(f.fs, f.g.programmpfad, d.recent, f.g.ersetzen_regel);
    return true;
}

}  // namespace ravelin::ui
