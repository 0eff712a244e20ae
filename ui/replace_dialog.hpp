#pragma once
/// \file
/// The dialog "Suchen und Ersetzen" as plain data: the two boxes of the rule with the last ten
/// rules offered again, its three check boxes, the counter's start and step, the error under a
/// box whose text cannot be used (then "Übernehmen" is disabled), and its two buttons. The menu
/// item shows it modally (ui/action_menu.hpp); it takes the rule as the action only through
/// "Übernehmen", and leaves the action as it was otherwise.

#include <string>
#include <vector>

#include "engine/replace/replace_rule.hpp"
#include "ui/controls.hpp"
#include "ui/frm2.hpp"

namespace ravelin::ui {

// The help topic of the dialog and its menu item.
inline constexpr int kReplaceHelp = 4137;

struct ReplaceDialog {
    ReplaceDialog();

    struct CheckBox {
        std::string caption;
        bool value = false;
        int help = kReplaceHelp;
    };

    bool visible = false;
    bool taken = false;    // closed through "Übernehmen"
    bool remember = true;  // the last rules are read from their file, and a rule taken kept

    Label lblsuchen;
    TextBox txtsuchen;
    Label fehlersuchen;  // red, under its box; hidden while the text can be used
    Label lbldurch;
    TextBox txtdurch;
    Label fehlerdurch;
    CheckBox chkregex;
    CheckBox chkgrossklein;
    CheckBox chkendung;
    Label lblstart;
    TextBox txtstart;
    Label lblschritt;
    TextBox txtschritt;
    Label fehlerzaehler;
    CommandButton cmduebernehmen;  // the default button: Enter presses it
    CommandButton cmdabbrechen;    // Escape presses it

    // The texts of the last rules used, newest first, offered in the two boxes.
    std::vector<engine::replace::ReplaceRule> recent;
};

// The rule the controls give now; ok false when a counter box holds no number.
struct DialogRule {
    engine::replace::ReplaceRule rule;
    bool counter_ok = true;
};
[[nodiscard]] DialogRule rule_of(const ReplaceDialog& d);

// Fills the controls from a rule.
void show_rule(ReplaceDialog& d, const engine::replace::ReplaceRule& rule);

// After every change of a box or a check box: the rule is checked, an error shown under its
// box (what and where) and "Übernehmen" enabled only for a rule that can be used.
void replace_dialog_changed(Frm2& f, ReplaceDialog& d);

// A choice from the last rules of a box's list: the whole rule comes back.
void recent_rule_chosen(Frm2& f, ReplaceDialog& d, std::size_t index);

void cmduebernehmen_Click(Frm2& f, ReplaceDialog& d);
void cmdabbrechen_Click(Frm2& f, ReplaceDialog& d);

// Shows the dialog modally with the present rule (or the defaults) and the last rules used;
// true when it was closed through "Übernehmen": then the rule is in f.g.ersetzen_regel and
// first among the last rules (kept in their file).
[[nodiscard]] bool show_replace_dialog(Frm2& f, ReplaceDialog& d);

}  // namespace ravelin::ui
