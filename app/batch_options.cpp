/*
 * Turns the batch mode's argument list into a BatchRequest, or into false and one German message.
 * parse_batch first collects the raw words in a Given without judging them against the action. It
 * then settles undo or run, translates the action's spelling into the engine's code, tells files
 * from a folder by looking at the disk, and leaves the action's own options to check_parameters.
 * The code must stand in the request before that last step, because it selects the checks. The
 * checking helpers return false with the message set through fail, and their callers return at
 * once, so the first problem found is the one reported.
 */
#include "app/batch_options.hpp"

#include "app/batch_output.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <filesystem>
#include <string_view>

#include "engine/action_limits.hpp"
#include "engine/actions.hpp"
#include "engine/global.hpp"
#include "host/file_system.hpp"
#include "host/text/graphemes.hpp"
#include "host/text/text.hpp"

namespace ravelin::app {

namespace {

namespace code = engine::aktion_code;

using engine::limits::kMaxText;
// Compared with the length of the typed text, so it limits digits and not the number's value.
constexpr std::size_t kMaxStartzahl = engine::limits::kMaxStartNumber;

// One accepted spelling and the engine code it stands for. Several spellings may share a code, as
// "anhängen" and "anhaengen" do.
struct Spelling {
    std::string_view given;  // UTF-8
    std::string_view code;
};

// The lookup compares whole strings byte for byte, so "Ersetzen" with a capital finds nothing. A
// new row needs a larger array size, or the initializer does not compile.
constexpr std::array<Spelling, 21> kSpellings = {{
    {"grossbuchstaben", code::grossbuchstaben},
    {"kleinbuchstaben", code::kleinbuchstaben},
    {"leerzeichen", code::leerzeichen},
    {"vorsetzen", code::vorsetzen},
    {"anhängen", code::anhängen},
    {"anhaengen", code::anhängen},
    {"vorhinter", code::vorhinter},
    {"löschalles", code::löschalles},
    {"loeschalles", code::löschalles},
    {"löscheinsvorne", code::löscheinsvorne},
    {"loescheinsvorne", code::löscheinsvorne},
    {"löscheinshinten", code::löscheinshinten},
    {"loescheinshinten", code::löscheinshinten},
    {"löschvornhinten", code::löschvornhinten},
    {"loeschvornhinten", code::löschvornhinten},
    {"properfunktion", code::properfunktion},
    {"zahlen vorne", code::zahlen_vorne},
    {"zahlen-vorne", code::zahlen_vorne},
    {"länge8", code::länge8},
    {"laenge8", code::länge8},
    {"ersetzen", code::ersetzen},
}};

// What a code takes besides --muster, --unterordner and --vorschau.
struct Takes {
    // An action that sets none of these takes no option of its own, and refuse_other then turns
    // down every option listed in its table.
    bool davor = false, dahinter = false, loeschen = false, vorne = false, hinten = false,
         startzahl = false, kuerzen = false, ersetzen = false;
};

// Through the action table: the action the code names, and what each action takes.
Takes takes(std::string_view c) {
    // Also the answer for a code the action table does not know: nothing is taken.
    Takes t;
    const std::optional<engine::Action> action = engine::parse_action(c);
    if (!action) return t;
    using A = engine::Action;
    switch (*action) {
        case A::prefix:
            t.davor = true;
            break;
        case A::append:
            t.dahinter = true;
            break;
        case A::prefix_and_append:
            t.davor = t.dahinter = true;
            break;
        case A::delete_all:
            t.loeschen = true;
            break;
        case A::delete_front:
            // Both ways of giving the end are allowed here; that exactly one of them is used is
            // checked later by check_end.
            t.davor = t.vorne = true;
            break;
        case A::delete_back:
            t.dahinter = t.hinten = true;
            break;
        case A::delete_both:
            t.davor = t.vorne = t.dahinter = t.hinten = true;
            break;
        case A::number_front:
            t.startzahl = true;
            break;
        case A::shorten8:
            t.kuerzen = true;
            break;
        case A::replace:
            t.ersetzen = true;
            break;
        // These take no option of their own. They are listed without a default label so that a
        // compiler warning about unhandled enumerators can point out a new action.
        case A::upper_case:
        case A::lower_case:
        case A::no_blanks:
        case A::word_capitals:
            break;
    }
    return t;
}

using engine::limits::trimmed;

// What the command line gave, before it is checked against the code.
struct Given {
    // An optional keeps "not given" apart from "given as empty text": --durch= counts as given.
    // parse_batch also relies on this to notice a repeated option.
    std::optional<std::string> aktion, davor, dahinter, loeschen, vorne, hinten, startzahl, kuerzen,
        muster;
    bool unterordner = false, vorschau = false, rueckgaengig = false, null = false,
         teilweise = false;
    // "ersetzen"
    std::optional<std::string> suchen, durch, zaehler_start, zaehler_schritt;
    bool regex = false, gross_klein = false, mit_endung = false;
    // Lets the undo branch refuse the replace options in one test. An option given with an empty
    // text counts too.
    [[nodiscard]] bool any_replace() const {
        return suchen || durch || zaehler_start || zaehler_schritt || regex || gross_klein ||
               mit_endung;
    }
    // The positional arguments, which may be files as well as folders; parse_batch tells them
    // apart once all options are read.
    std::vector<std::string> folders;
};

// Maps an option's name, without any "=value", to its slot in g. The caller writes through the
// pointer, so it must not outlive g; nullptr means that the name is no option with a value.
std::optional<std::string>* value_option(Given& g, std::string_view name) {
    if (name == "--aktion") return &g.aktion;
    if (name == "--davor") return &g.davor;
    if (name == "--dahinter") return &g.dahinter;
    if (name == "--loeschen") return &g.loeschen;
    if (name == "--vorne") return &g.vorne;
    if (name == "--hinten") return &g.hinten;
    if (name == "--startzahl") return &g.startzahl;
    if (name == "--kuerzen") return &g.kuerzen;
    if (name == "--muster") return &g.muster;
    if (name == "--suchen") return &g.suchen;
    if (name == "--durch") return &g.durch;
    if (name == "--zaehler-start") return &g.zaehler_start;
    if (name == "--zaehler-schritt") return &g.zaehler_schritt;
    return nullptr;
}

// The same lookup for options without a value. parse_batch asks it first and treats a name unknown
// here as a possible value option.
bool* flag_option(Given& g, std::string_view name) {
    if (name == "--unterordner") return &g.unterordner;
    if (name == "--vorschau") return &g.vorschau;
    if (name == "--rueckgaengig") return &g.rueckgaengig;
    if (name == "--null") return &g.null;
    if (name == "--teilweise") return &g.teilweise;
    if (name == "--regex") return &g.regex;
    if (name == "--gross-klein") return &g.gross_klein;
    if (name == "--mit-endung") return &g.mit_endung;
    return nullptr;
}

// Returns false so that a check can end with "return fail(...)". The program's prefix is added
// here, so callers pass the bare text, without a line end.
bool fail(std::string& message, std::string text) {
    message = "ravelin: " + std::move(text);
    return false;
}

// A text for the dialog's boxes: UTF-8, at most five characters (as the user sees them), none
// the boxes refuse.
bool check_text(std::string_view option, const std::string& given, std::string& out,
                std::string& message) {
    const std::string o(option);
    // Has to come first: the later steps count characters in the text and quote it unescaped in a
    // message, which needs valid UTF-8. This message escapes it for that reason.
    if (!host::is_valid_utf8(given))
        return fail(message, o + ": „" + escaped(given) +
                                 "“ enthält ein Zeichen, das Ravelin in "
                                 "Dateinamen nicht schreiben kann.");
    // Counts what a reader sees as one character, not bytes: "ä" takes two bytes in UTF-8 but
    // counts once, so "äöüäö" fits with its ten bytes.
    const std::size_t length = host::utf8::grapheme_count(given);
    if (length > kMaxText)
        return fail(message, o + ": höchstens 5 Zeichen, „" + given + "“ hat " +
                                 std::to_string(length) + ".");
    if (given.find(engine::limits::kDoubleQuote) != std::string::npos)
        return fail(message, o + ": das Anführungszeichen (\") ist nicht erlaubt.");
    if (given.find(host::kSeparator) != std::string::npos)
        return fail(message, o + ": der Schrägstrich (/) ist nicht erlaubt.");
    if (host::has_control_character(given))
        return fail(message, o + ": Steuerzeichen (Tabulator, Zeilenende ...) sind nicht erlaubt.");
    // Set only after all checks have passed. An empty text gets this far; callers that need
    // content test for it themselves.
    out = given;
    return true;
}

// --vorne N, --hinten N: so many "*" placeholders.
bool check_count(std::string_view option, const std::string& given, std::string& out,
                 std::string& message) {
    const std::string o(option);
    // The length test guards given[0] against an empty text and also refuses forms such as "05" or
    // "+3".
    if (given.size() != 1 || given[0] < '1' || given[0] > '5')
        return fail(message, o +
                                 ": eine Zahl von 1 bis 5 erwartet (so viele Zeichen werden am "
                                 "Ende weggenommen), nicht „" +
                                 given + "“.");
    // The digit becomes a run of placeholders: "3" gives '3' - '0' = 3 and so "***".
    out.assign(static_cast<std::size_t>(given[0] - '0'), '*');
    return true;
}

// One end of a delete code: a text or a count, exactly one of them.
bool check_end(std::string_view c, const std::optional<std::string>& text, std::string_view topt,
               const std::optional<std::string>& count, std::string_view copt,
               std::optional<std::string>& out, std::string& message) {
    const std::string t(topt), n(copt), cs(c);
    // After these two tests exactly one of text and count is set, which is why text can be
    // dereferenced below once the count branch has returned.
    if (text && count) return fail(message, t + " und " + n + " gehen nicht zusammen.");
    if (!text && !count)
        return fail(message, "--aktion " + cs + " braucht " + t + " TEXT oder " + n + " N.");
    std::string value;
    if (count) {
        if (!check_count(copt, *count, value, message)) return false;
        out = value;
        return true;
    }
    if (!check_text(topt, *text, value, message)) return false;
    // A count is stored as stars in the same field, so a star typed as text could not be told from
    // a placeholder afterwards.
    if (value.find('*') != std::string::npos)
        return fail(
            message,
            t + ": „*“ steht im Dialog für ein beliebiges Zeichen; dafür gibt es " + n + " N.");
    if (trimmed(value).empty())
        return fail(message, t + ": nur Leerzeichen - es bliebe nichts zu löschen.");
    // Stored as typed. Trimming served only the test above, so a blank before or after the text
    // stays part of what is deleted.
    out = value;
    return true;
}

// Pairs what was given with what the action takes and refuses the first mismatch. --muster,
// --unterordner, --vorschau and --null are left out because they do not depend on this table;
// parse_batch handles them.
bool refuse_other(const Given& g, const Takes& t, const std::string& cs, std::string& message) {
    const struct {
        bool given, taken;
        std::string_view name;
    } all[] = {
        {g.davor.has_value(), t.davor, "--davor"},
        {g.dahinter.has_value(), t.dahinter, "--dahinter"},
        {g.loeschen.has_value(), t.loeschen, "--loeschen"},
        {g.vorne.has_value(), t.vorne, "--vorne"},
        {g.hinten.has_value(), t.hinten, "--hinten"},
        {g.startzahl.has_value(), t.startzahl, "--startzahl"},
        {g.kuerzen.has_value(), t.kuerzen, "--kuerzen"},
        {g.suchen.has_value(), t.ersetzen, "--suchen"},
        {g.durch.has_value(), t.ersetzen, "--durch"},
        {g.zaehler_start.has_value(), t.ersetzen, "--zaehler-start"},
        {g.zaehler_schritt.has_value(), t.ersetzen, "--zaehler-schritt"},
        {g.regex, t.ersetzen, "--regex"},
        {g.gross_klein, t.ersetzen, "--gross-klein"},
        {g.mit_endung, t.ersetzen, "--mit-endung"},
    };
    // The table's order decides which option is named, not the order on the command line:
    // grossbuchstaben with "--regex --davor x" reports --davor.
    for (const auto& o : all)
        if (o.given && !o.taken)
            return fail(message, std::string(o.name) + " passt nicht zu --aktion " + cs + ".");
    return true;
}

// A text the code needs: given, valid, and not blanks only.
bool needed_text(const std::optional<std::string>& given, std::string_view option,
                 const std::string& cs, std::optional<std::string>& out, std::string& message) {
    const std::string o(option);
    if (!given) return fail(message, "--aktion " + cs + " braucht " + o + " TEXT.");
    std::string value;
    if (!check_text(option, *given, value, message)) return false;
    // Catches the empty text as well as blanks. The value is stored untrimmed, so "_ " keeps its
    // trailing blank.
    if (trimmed(value).empty()) return fail(message, o + ": nur Leerzeichen ergeben keine Aktion.");
    out = value;
    return true;
}

// A text of the rule: any UTF-8 text (the new name is checked file by file).
bool rule_text(const std::optional<std::string>& given, std::string_view option, std::string& out,
               std::string& message) {
    // An option that was not given is no error and leaves the rule's own default in out. Whether
    // it is required is for the caller to decide.
    if (!given) return true;
    if (!host::is_valid_utf8(*given))
        return fail(message, std::string(option) + ": „" + escaped(*given) +
                                 "“ enthält ein Zeichen, das Ravelin in Dateinamen nicht "
                                 "schreiben kann.");
    out = *given;
    return true;
}

// Reads an optional whole number for the replace counter. Without the option, out keeps the value
// the rule started with.
bool counter(const std::optional<std::string>& given, std::string_view option, int64_t& out,
             std::string& message) {
    if (!given) return true;
    const std::string& s = *given;
    // from_chars takes a leading minus but neither a plus nor blanks, and reports a number too
    // large for int64_t through ec. It stops quietly at the first foreign character, so the end
    // must be compared too: "12x" yields 12 with end at the x and is refused.
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    if (s.empty() || ec != std::errc{} || end != s.data() + s.size())
        return fail(message, std::string(option) + ": eine ganze Zahl, nicht „" + s + "“.");
    return true;
}

// "ersetzen": the rule as the dialog would take it; one it could not take ends here, with the
// message the dialog shows under its box.
bool check_replace(const Given& g, BatchRequest& r, std::string& message) {
    // Tests presence, not content: an empty --durch passes this point, and --suchen may be missing
    // altogether.
    if (!g.durch) return fail(message, "--aktion ersetzen braucht --durch TEXT.");
    // Built apart from the request, so that r receives a rule only when every part of it has been
    // accepted.
    engine::replace::ReplaceRule rule;
    // The || chain stops at the first failure, so a later check cannot overwrite its message.
    if (!rule_text(g.suchen, "--suchen", rule.suchen, message) ||
        !rule_text(g.durch, "--durch", rule.durch, message) ||
        !counter(g.zaehler_start, "--zaehler-start", rule.zaehler_start, message) ||
        !counter(g.zaehler_schritt, "--zaehler-schritt", rule.zaehler_schritt, message))
        return false;
    rule.regex = g.regex;
    rule.gross_klein = g.gross_klein;
    rule.mit_endung = g.mit_endung;
    // Compiled here just to find errors before the run begins; the request carries the plain rule,
    // not the compiled one.
    const engine::replace::CompiledRule::Made made = engine::replace::CompiledRule::compile(rule);
    // The error says which box it belongs to, and the matching option is put in front of its text.
    // Any field other than suchen is reported under --durch.
    if (made.error)
        return fail(message, std::string(made.error->field == engine::replace::RuleField::suchen
                                             ? "--suchen: "
                                             : "--durch: ") +
                                 made.error->message);
    r.replace_rule = std::move(rule);
    return true;
}

// Checks the options against the action and fills the request's matching fields. Misplaced options
// are refused first, so the blocks below need only look for what is missing or malformed. The
// codes for both ends pass through two blocks: löschvornhinten with "--vorne 2 --dahinter ab"
// gives before_text "**" and after_text "ab".
bool check_parameters(const Given& g, BatchRequest& r, std::string& message) {
    const std::string cs(r.action_code);
    const Takes t = takes(r.action_code);
    if (!refuse_other(g, t, cs, message)) return false;
    // A view into the request itself, so action_code must stay unchanged while this function runs;
    // the checks below write to other fields.
    const std::string_view c = r.action_code;
    if (c == code::löscheinsvorne || c == code::löschvornhinten)
        if (!check_end(c, g.davor, "--davor", g.vorne, "--vorne", r.before_text, message))
            return false;
    if (c == code::löscheinshinten || c == code::löschvornhinten)
        if (!check_end(c, g.dahinter, "--dahinter", g.hinten, "--hinten", r.after_text, message))
            return false;
    if (c == code::vorsetzen || c == code::vorhinter)
        if (!needed_text(g.davor, "--davor", cs, r.before_text, message)) return false;
    if (c == code::anhängen || c == code::vorhinter)
        if (!needed_text(g.dahinter, "--dahinter", cs, r.after_text, message)) return false;
    if (c == code::löschalles)
        if (!needed_text(g.loeschen, "--loeschen", cs, r.delete_text, message)) return false;
    if (c == code::zahlen_vorne) {
        if (!g.startzahl) return fail(message, "--aktion " + cs + " braucht --startzahl N.");
        const std::string& s = *g.startzahl;
        // The empty text needs its own test, since all_of is true for an empty range.
        if (s.empty() || !std::all_of(s.begin(), s.end(), engine::limits::start_number_takes))
            return fail(message, "--startzahl: nur Ziffern (0 bis 9), nicht „" + s + "“.");
        // Leading zeros count as digits: "007" is accepted, while "0999" is refused although its
        // value would fit.
        if (s.size() > kMaxStartzahl)
            return fail(message, "--startzahl: höchstens 3 Ziffern (bis 999), nicht „" + s + "“.");
        // Converted last, when the text is known to be short and to hold digits only.
        r.start_number = engine::limits::number_value(s);
    }
    if (c == code::ersetzen && !check_replace(g, r, message)) return false;
    if (c == code::länge8) {
        if (!g.kuerzen) return fail(message, "--aktion " + cs + " braucht --kuerzen vorne|hinten.");
        // Compared exactly; other spellings are refused, so shorten does not keep its value none
        // for this action.
        if (*g.kuerzen == "vorne")
            r.shorten = engine::ShortenSide::front;
        else if (*g.kuerzen == "hinten")
            r.shorten = engine::ShortenSide::back;
        else
            return fail(message, "--kuerzen: „vorne“ oder „hinten“, nicht „" + *g.kuerzen + "“.");
    }
    return true;
}

}  // namespace

std::string action_code_of(const std::string& spelling) {
    for (const Spelling& s : kSpellings)
        if (spelling == s.given) return std::string(s.code);
    return {};
}

// Looks for the two options that select the batch mode and checks nothing else; parse_batch judges
// the rest.
bool asks_for_batch(const std::vector<std::string>& args) {
    for (const std::string& a : args) {
        if (a == "--") return false;
        // Cuts at the first "=", so "--aktion=ersetzen" is recognised too. Without one, find gives
        // npos and substr keeps the whole argument.
        const std::string name = a.substr(0, a.find('='));
        if (name == "--aktion" || name == "--rueckgaengig") return true;
    }
    return false;
}

// The options may come in any order, so nothing is checked against the action until all arguments
// are read. On false, r can be partly filled and must not be used.
bool parse_batch(const std::vector<std::string>& args, BatchRequest& r, std::string& message) {
    Given g;
    bool options_end = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // After "--" everything is positional, which allows names that start with hyphens. Before
        // it a lone "-" is positional as well, but "-x" is refused.
        if (options_end || !a.starts_with("--")) {
            if (!options_end && a.starts_with('-') && a.size() > 1)
                return fail(message, "unbekannte Option " + a);
            g.folders.push_back(a);
            continue;
        }
        if (a == "--") {
            options_end = true;
            continue;
        }
        const std::size_t eq = a.find('=');
        const std::string name = a.substr(0, eq);
        if (bool* flag = flag_option(g, name)) {
            // A flag with "=" is an error even when nothing follows the sign. Repeating a flag is
            // harmless, as it just sets true again.
            if (eq != std::string::npos) return fail(message, name + " nimmt keinen Wert.");
            *flag = true;
            continue;
        }
        std::optional<std::string>* value = value_option(g, name);
        if (value == nullptr) return fail(message, "unbekannte Option " + name);
        // The second mention is refused even if both values are equal or the first was empty.
        if (value->has_value()) return fail(message, name + " ist mehrfach angegeben.");
        // Only the first "=" separates, so "--durch=a=b" gives the value "a=b". Otherwise the next
        // argument is taken whatever it looks like, even with leading hyphens, and ++i keeps the
        // loop from reading it again.
        if (eq != std::string::npos)
            *value = a.substr(eq + 1);
        else if (i + 1 < args.size())
            *value = args[++i];
        else
            return fail(message, "bei " + name + " fehlt der Wert.");
    }

    // Only --null and --teilweise may accompany the undo. This branch comes before the test for
    // --aktion, which an undo does not have.
    if (g.rueckgaengig) {
        if (g.aktion || g.davor || g.dahinter || g.loeschen || g.vorne || g.hinten || g.startzahl ||
            g.kuerzen || g.muster || g.unterordner || g.vorschau || !g.folders.empty() ||
            g.any_replace())
            return fail(message, "--rueckgaengig steht allein: es nimmt den letzten Lauf zurück.");
        // Starts from the defaults, so nothing left in the caller's request survives.
        r = BatchRequest{};
        r.kind = BatchRequest::Kind::undo;
        r.null = g.null;
        r.readable_part = g.teilweise;
        return true;
    }
    if (g.teilweise) return fail(message, "--teilweise gehört zu --rueckgaengig.");
    if (!g.aktion) return fail(message, "es fehlt --aktion CODE.");
    r = BatchRequest{};
    // From here on the code is the engine's spelling: "laenge8" has become länge8, and the later
    // comparisons need to know just that one.
    r.action_code = action_code_of(*g.aktion);
    if (r.action_code.empty()) return fail(message, "unbekannte Aktion „" + *g.aktion + "“.");
    // Must precede the file test: all_of is true for an empty list, and front() would then be
    // called on an empty vector.
    if (g.folders.empty()) return fail(message, "es fehlt der ORDNER.");
    std::error_code ec;
    // The overload with ec does not throw; a path that is missing or unreadable counts as no
    // regular file. One such argument among several files makes the whole list count as folders,
    // and the test for more than one folder refuses it.
    const bool files = std::ranges::all_of(
        g.folders, [&](const std::string& p) { return std::filesystem::is_regular_file(p, ec); });
    if (files) {
        if (g.muster || g.unterordner)
            return fail(message,
                        "DATEIEN gehen nicht mit --muster oder --unterordner: es nehmen genau "
                        "die gegebenen Dateien teil.");
        // Their folder is the first one's; files of other folders are refused when the run
        // begins, before anything is written.
        for (const std::string& p : g.folders)
            r.files.push_back(std::filesystem::absolute(p, ec).lexically_normal().string());
        // Taken from the normalized absolute path, because run_batch compares this text with each
        // file's parent path. For "a/../b.txt" it is the current folder.
        r.folder = std::filesystem::path(r.files.front()).parent_path().string();
        // Reduces the list to that one folder, so the steps below serve both forms and the limit
        // of one folder does not refuse several files.
        g.folders = {r.folder};
    }
    if (g.folders.size() > 1)
        return fail(message, "nur ein ORDNER, bitte (gegeben: „" + g.folders[0] + "“, „" +
                                 g.folders[1] + "“ ...).");
    r.folder = g.folders[0];
    r.whole_tree = g.unterordner;
    r.preview = g.vorschau;
    r.null = g.null;
    // An empty pattern is refused rather than read as "all files"; leaving the option out is how
    // to give none.
    if (g.muster) {
        if (g.unterordner)
            return fail(message,
                        "--muster und --unterordner gehen nicht zusammen: mit "
                        "Unterordnern zählen alle Dateien.");
        if (g.muster->empty() || g.muster->find(host::kSeparator) != std::string::npos)
            return fail(message, "--muster: ein Muster wie *.jpg oder *.jpg;*.png, ohne „/“.");
        r.pattern = *g.muster;
    }
    // Needs the translated code, so it covers both spellings of a delete action.
    if (g.unterordner && engine::is_delete_action(r.action_code))
        return fail(message, "die Lösch-Aktionen gibt es nicht mit --unterordner.");
    return check_parameters(g, r, message);
}

}  // namespace ravelin::app
