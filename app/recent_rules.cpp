/*
 * Turns a list of replace rules into the bytes of a file and back, and moves a newly used rule to
 * the front of that list. Writing escapes each text before it is encoded as a stored line; reading
 * splits at the tabs first, then decodes and unescapes, so the two directions must change
 * together. The caller owns the list: remember_rule writes out what it is handed and does not read
 * the file again, so rules kept earlier survive only if they were loaded into the list before.
 */
#include "app/recent_rules.hpp"

#include <charconv>

#include "host/text/stored_line.hpp"
#include "journal/program_files.hpp"

namespace ravelin::app {

namespace {

using engine::replace::ReplaceRule;

// Equality covers all seven fields, so two rules that differ only in the counter's start stay
// separate entries.
bool same(const ReplaceRule& a, const ReplaceRule& b) {
    return a.suchen == b.suchen && a.durch == b.durch && a.regex == b.regex &&
           a.gross_klein == b.gross_klein && a.mit_endung == b.mit_endung &&
           a.zaehler_start == b.zaehler_start && a.zaehler_schritt == b.zaehler_schritt;
}

// A text of the rule as the file keeps it: its tabs and line ends escaped, then in the form of
// the program's stored files (Windows-1252 where it has that form, host/text/stored_line.hpp).
void put_text(std::string& out, std::string_view text) {
    std::string plain;
    for (const char c : text) {
        switch (c) {
            // Doubled so that a typed backslash followed by t is stored as \\t and comes back as
            // two characters, not as a tab.
            case '\\':
                plain += "\\\\";
                break;
            case '\t':
                plain += "\\t";
                break;
            case '\r':
                plain += "\\r";
                break;
            case '\n':
                plain += "\\n";
                break;
            default:
                plain += c;
        }
    }
    host::utf8::append_stored_line(out, plain);
}

// Undoes put_text. False for a lone backslash at the end or an unknown escape; out then holds the
// part read so far.
bool take_text(std::string_view stored, std::string& out) {
    out.clear();
    const std::string field = host::utf8::decode_stored_line(stored);
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '\\') {
            out += field[i];
            continue;
        }
        if (++i == field.size()) return false;
        switch (field[i]) {
            case '\\':
                out += '\\';
                break;
            case 't':
                out += '\t';
                break;
            case 'r':
                out += '\r';
                break;
            case 'n':
                out += '\n';
                break;
            default:
                return false;
        }
    }
    return true;
}

// The number must fill the field: "-5" is taken, while "", "5x", "+5" and a value beyond 64 bits
// are refused.
bool take_number(std::string_view field, int64_t& out) {
    const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), out);
    return ec == std::errc{} && end == field.data() + field.size();
}

// Empty fields are kept: "a\t\tb" gives three, an empty line one. The views point into line's
// bytes.
std::vector<std::string_view> fields_of(std::string_view line) {
    std::vector<std::string_view> out;
    for (std::size_t at = 0;;) {
        const std::size_t tab = line.find('\t', at);
        out.push_back(line.substr(at, tab == std::string_view::npos ? tab : tab - at));
        if (tab == std::string_view::npos) return out;
        at = tab + 1;
    }
}

std::string path_in(const std::string& program_folder) {
    return program_folder + std::string(program_files::replace_rules);
}

}  // namespace

std::string recent_rules_bytes(const std::vector<ReplaceRule>& rules) {
    std::string out;
    for (const ReplaceRule& r : rules) {
        put_text(out, r.suchen);
        out += '\t';
        put_text(out, r.durch);
        out += '\t';
        out += r.regex ? '1' : '0';
        out += r.gross_klein ? '1' : '0';
        out += r.mit_endung ? '1' : '0';
        out += '\t';
        out += std::to_string(r.zaehler_start);
        out += '\t';
        out += std::to_string(r.zaehler_schritt);
        out += "\r\n";
    }
    return out;
}

std::vector<ReplaceRule> parse_recent_rules(std::string_view bytes) {
    std::vector<ReplaceRule> out;
    // Only accepted rules count towards the limit; a skipped line takes no place.
    while (!bytes.empty() && out.size() < kRecentRules) {
        std::size_t end = bytes.find("\r\n");
        const std::string_view line = bytes.substr(0, end);
        // Without a final CR LF the rest is the last line; npos + 2 would wrap round to 1.
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 2);
        const std::vector<std::string_view> f = fields_of(line);
        // The length check makes the indexing of the three digits below valid.
        if (f.size() != 5 || f[2].size() != 3) continue;
        ReplaceRule r;
        if (!take_text(f[0], r.suchen) || !take_text(f[1], r.durch)) continue;
        if (f[2].find_first_not_of("01") != std::string_view::npos) continue;
        r.regex = f[2][0] == '1';
        r.gross_klein = f[2][1] == '1';
        r.mit_endung = f[2][2] == '1';
        if (!take_number(f[3], r.zaehler_start) || !take_number(f[4], r.zaehler_schritt)) continue;
        out.push_back(std::move(r));
    }
    return out;
}

std::vector<ReplaceRule> read_recent_rules(host::FileSystem& fs,
                                           const std::string& program_folder) {
    const host::Result<std::string> read = fs.read_text(path_in(program_folder));
    if (!read.ok()) return {};
    return parse_recent_rules(read.value());
}

void remember_rule(host::FileSystem& fs, const std::string& program_folder,
                   std::vector<ReplaceRule>& rules, const ReplaceRule& rule) {
    // Erasing shifts the elements, so rule must not refer to one inside rules.
    for (auto it = rules.begin(); it != rules.end();)
        it = same(*it, rule) ? rules.erase(it) : it + 1;
    rules.insert(rules.begin(), rule);
    if (rules.size() > kRecentRules) rules.resize(kRecentRules);
    // A file that cannot be written costs only the offer next time.
    (void)fs.write_text(path_in(program_folder), recent_rules_bytes(rules));
}

}  // namespace ravelin::app
