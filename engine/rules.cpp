#include "engine/rules.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "engine/global.hpp"
#include "host/file_system.hpp"
#include "host/path_shape.hpp"
#include "host/text/graphemes.hpp"
#include "host/text/search.hpp"
#include "host/text/text.hpp"

namespace ravelin::engine {

namespace {

// A text by characters as the user sees them (host/text/graphemes.hpp): every position and
// length of the rules counts those, never bytes, so that no rule cuts a character in two. A
// plain ASCII name, the common one, needs no boundaries.
class Chars {
  public:
    explicit Chars(std::string_view text) : text_(text) {
        if (!host::is_plain_ascii(text)) cuts_ = host::utf8::grapheme_boundaries(text);
    }
    [[nodiscard]] std::size_t size() const {
        return cuts_.empty() ? text_.size() : cuts_.size() - 1;
    }
    // Where character i begins (i == size(): the end), in bytes.
    [[nodiscard]] std::size_t at(std::size_t i) const {
        i = std::min(i, size());
        return cuts_.empty() ? i : cuts_[i];
    }
    // The first n characters, all of them when there are fewer; the last n likewise; those from
    // character i on.
    [[nodiscard]] std::string_view first(std::size_t n) const { return text_.substr(0, at(n)); }
    [[nodiscard]] std::string_view last(std::size_t n) const {
        return text_.substr(at(size() - std::min(n, size())));
    }
    [[nodiscard]] std::string_view from(std::size_t i) const { return text_.substr(at(i)); }
    // Whether a character begins at the byte offset b.
    [[nodiscard]] bool boundary(std::size_t b) const {
        if (cuts_.empty()) return b <= text_.size();
        return std::binary_search(cuts_.begin(), cuts_.end(), b);
    }
    // The i-th character (i < size()).
    [[nodiscard]] std::string_view operator[](std::size_t i) const {
        return text_.substr(at(i), at(i + 1) - at(i));
    }

  private:
    std::string_view text_;
    std::vector<std::size_t> cuts_;
};

// Whether text begins with the characters of prefix, whole (not the first half of a letter
// with its accent).
bool starts_with_whole(std::string_view text, std::string_view prefix) {
    return text.starts_with(prefix) && Chars(text).boundary(prefix.size());
}
bool ends_with_whole(std::string_view text, std::string_view suffix) {
    return text.ends_with(suffix) && Chars(text).boundary(text.size() - suffix.size());
}

// A count of characters to delete. The dialog only ever writes the number of "*" typed; a
// negative value cannot come from it and is taken as no count at all.
int count_of(int16_t count) {
    return std::max<int>(count, 0);
}

// A name in small letters. The name part and the extension each on their own, so that a word
// ends where the extension begins (a capital sigma at the end of the name part takes its final
// form: "ΟΔΟΣ.txt" gives "οδος.txt"); on the characters of Windows-1252, whose small letters
// need no context, that is the whole name lowered.
std::string lower_name(std::string_view name) {
    if (host::is_plain_ascii(name)) return host::utf8::to_lower(name);
    const NameSplit split = endung_abtrennen(name);
    return host::utf8::to_lower(split.namensteil) + host::utf8::to_lower(split.dateiendung);
}

RuleResult renamed(std::string new_name, bool treffer = false) {
    return {RuleVerdict::rename, std::move(new_name), treffer};
}

RuleResult skipped() {
    return {RuleVerdict::skip, {}, false};
}

// The delete and shortening rules rename only when the name part really changed.
RuleResult renamed_if_changed(const NameSplit& before, std::string_view namensteil) {
    if (namensteil == before.namensteil) return skipped();
    return renamed(std::string(namensteil) + before.dateiendung);
}

std::string without_blanks(std::string_view name, bool& treffer) {
    std::string out;
    out.reserve(name.size());
    treffer = false;
    for (const char ch : name) {
        if (ch == ' ') {
            treffer = true;
            continue;
        }
        out += ch;
    }
    return out;
}

RuleResult länge8(std::string_view name, ShortenSide side) {
    const NameSplit split = endung_abtrennen(name);
    return renamed_if_changed(split, cut_to_eight(split.namensteil, side));
}

RuleResult löschalles(std::string_view name, std::string_view zeichen_loesch) {
    const NameSplit split = endung_abtrennen(name);
    // An empty text would be "found" everywhere and never shrink the name: nothing to delete.
    if (zeichen_loesch.empty()) return skipped();
    std::string part = split.namensteil;
    bool deleted = false;
    while (Chars(part).size() != 1) {
        const host::utf8::Match fundstelle = host::utf8::find_ignoring_case(part, zeichen_loesch);
        if (!fundstelle.found()) break;
        part.erase(fundstelle.pos, fundstelle.size);
        deleted = true;
    }
    if (!deleted) return skipped();
    return renamed(part + split.dateiendung, true);
}

RuleResult löscheinsvorne(std::string_view name, const ActionParams& p) {
    const NameSplit split = endung_abtrennen(name);
    std::string_view part = split.namensteil;
    const Chars chars(part);
    const std::size_t n = chars.size();
    const auto count = static_cast<std::size_t>(count_of(p.anzahl_vorne));
    if (count > 0) {
        part = count < n ? chars.from(count) : chars.from(n - std::min<std::size_t>(n, 1));
        return renamed_if_changed(split, part);
    }
    // The front pattern may be at most n - 1 long, which an empty name part cannot give.
    if (n == 0) return {RuleVerdict::failure, {}, false};
    const Chars d(p.zeichen_davor);
    const std::string_view muster_vorne = d.first(n - 1);
    if (starts_with_whole(part, muster_vorne)) part.remove_prefix(muster_vorne.size());
    return renamed_if_changed(split, part);
}

RuleResult löscheinshinten(std::string_view name, const ActionParams& p) {
    const NameSplit split = endung_abtrennen(name);
    std::string_view part = split.namensteil;
    const Chars chars(part);
    const std::size_t n = chars.size();
    const auto count = static_cast<std::size_t>(count_of(p.anzahl_hinten));
    if (count > 0) {
        part = count < n ? chars.first(n - count) : chars.first(1);
        return renamed_if_changed(split, part);
    }
    if (n == 0) return {RuleVerdict::failure, {}, false};
    const Chars h(p.zeichen_dahinter);
    const std::string_view muster_hinten = h.last(n - 1);
    if (ends_with_whole(part, muster_hinten)) part.remove_suffix(muster_hinten.size());
    return renamed_if_changed(split, part);
}

RuleResult löschvornhinten(std::string_view name, const ActionParams& p) {
    const NameSplit split = endung_abtrennen(name);
    std::string_view part = split.namensteil;
    const Chars chars(part);
    const std::size_t n = chars.size();
    const std::size_t a = static_cast<std::size_t>(count_of(p.anzahl_vorne));
    const std::size_t b = static_cast<std::size_t>(count_of(p.anzahl_hinten));

    if (a + b == 0) {
        const Chars d(p.zeichen_davor);
        const Chars h(p.zeichen_dahinter);
        std::string_view muster_vorne = p.zeichen_davor;
        std::string_view muster_hinten = p.zeichen_dahinter;
        if (d.size() + h.size() >= n) {
            // Both texts together would eat the whole name part: take characters from each
            // side in turn. The limit is tested only after a side has grown, so with n = 1
            // the front pattern still gets one character.
            std::size_t vorne = 0;
            std::size_t hinten = 0;
            const auto reached = [&] { return vorne + hinten + 1 >= n; };
            for (std::size_t i = 1; i <= n; ++i) {
                vorne = std::min(i, d.size());
                if (reached()) break;
                hinten = std::min(i, h.size());
                if (reached()) break;
            }
            muster_vorne = d.first(vorne);
            muster_hinten = h.last(hinten);
        }
        if (starts_with_whole(part, muster_vorne)) part.remove_prefix(muster_vorne.size());
        if (ends_with_whole(part, muster_hinten)) part.remove_suffix(muster_hinten.size());
        return renamed_if_changed(split, part);
    }

    std::size_t weg_vorne = a;
    std::size_t weg_hinten = b;
    if (a + b >= n) {
        // Count from both ends in turn until the name part would be used up, then give back
        // what is needed for exactly one character to remain.
        weg_vorne = 0;
        weg_hinten = 0;
        for (std::size_t i = 1; i <= n; ++i) {
            if (weg_vorne < a) weg_vorne = i;
            if (weg_hinten < b) weg_hinten = i;
            if (weg_vorne + weg_hinten < n) continue;
            if (weg_hinten > 0) --weg_hinten;
            if (weg_vorne + weg_hinten + 1 > n) --weg_vorne;
            break;
        }
    }
    const std::size_t begin = chars.at(weg_vorne);
    const std::size_t end = chars.at(n - std::min(weg_hinten, n));
    part = begin < end ? part.substr(begin, end - begin) : std::string_view();
    return renamed_if_changed(split, part);
}

}  // namespace

NameSplit endung_abtrennen(std::string_view name) {
    const Chars chars(name);
    const std::size_t l = chars.size();
    if (l <= 4) return {std::string(name), {}};
    // Only the fourth and the fifth character from the end can start an extension.
    for (const std::size_t length : {std::size_t{4}, std::size_t{5}}) {
        if (chars[l - length] == ".") {
            const std::size_t at = chars.at(l - length);
            return {std::string(name.substr(0, at)), std::string(name.substr(at))};
        }
    }
    return {std::string(name), {}};
}

std::string proper_text(std::string_view text) {
    return host::utf8::word_capitals(text);
}

std::string nummer_text(double v, double s) {
    // The number is always whole and not negative in a run; rounding the magnitude keeps any
    // other value printable as digits only.
    double number = std::round(std::fabs(v));
    if (!std::isfinite(number)) number = 0;
    char buffer[400];
    const auto [ptr, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::fixed, 0);
    std::string digits = ec == std::errc{} ? std::string(buffer, ptr) : std::string("0");

    // A sum of exactly 1000 gives three digits: every number of such a run fits in three.
    // Beyond that, as many digits as the largest number of the run (s - 1) needs.
    std::size_t width = 2;
    if (s > 1000) {
        width = 4;
        for (double limit = 10001; s >= limit && width < 15; limit = (limit - 1) * 10 + 1) ++width;
    } else if (s >= 100) {
        width = 3;
    }
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    return digits;
}

ActionParams action_params(const Global& g, ShortenSide side) {
    return {static_cast<const DialogParams&>(g), side, g.ersetzen_regel};
}

RuleResult apply_rule(Action action, const RuleInput& input, const ActionParams& params) {
    const std::string_view name = input.name;
    switch (action) {
        case Action::upper_case:
            return renamed(host::utf8::to_upper(name));
        case Action::lower_case:
            return renamed(lower_name(name));
        case Action::no_blanks: {
            bool treffer = false;
            std::string new_name = without_blanks(name, treffer);
            return renamed(std::move(new_name), treffer);
        }
        case Action::prefix:
            return renamed(params.zeichen_davor + std::string(name));
        case Action::append: {
            const NameSplit split = endung_abtrennen(name);
            return renamed(split.namensteil + params.zeichen_dahinter + split.dateiendung);
        }
        case Action::prefix_and_append: {
            const NameSplit split = endung_abtrennen(name);
            return renamed(params.zeichen_davor + split.namensteil + params.zeichen_dahinter +
                           split.dateiendung);
        }
        case Action::delete_all:
            return löschalles(name, params.zeichen_loesch);
        case Action::delete_front:
            return löscheinsvorne(name, params);
        case Action::delete_back:
            return löscheinshinten(name, params);
        case Action::delete_both:
            return löschvornhinten(name, params);
        case Action::word_capitals:
            return renamed(proper_text(std::string(input.ordnerpfad) + std::string(name)));
        case Action::number_front: {
            const double v = params.startzahl + input.position;
            const double s = params.startzahl + input.count;
            return renamed(nummer_text(v, s) + std::string(name));
        }
        case Action::shorten8:
            return länge8(name, params.side);
        case Action::replace:
            break;  // a rule compiled once per run: engine/replace_action.hpp
    }
    return {RuleVerdict::unknown, {}, false};
}

RuleResult apply_rule(std::string_view aktion, const RuleInput& input, const ActionParams& params) {
    const std::optional<Action> action = parse_action(aktion);
    if (!action) return {RuleVerdict::unknown, {}, false};
    return apply_rule(*action, input, params);
}

std::string walk_proper(std::string_view ordner_proper, std::string_view name) {
    return std::string(ordner_proper) + proper_text(name);
}

std::string walk_append(std::string_view name, std::string_view davor, std::string_view dahinter) {
    const NameSplit split = endung_abtrennen(name);
    if (split.namensteil.ends_with(dahinter)) return {};
    return host::cat(davor, split.namensteil, dahinter, split.dateiendung);
}

std::string walk_rule(Action action, std::string_view directory, std::string_view name,
                      const ActionParams& params) {
    switch (action) {
        case Action::upper_case:
            return host::utf8::to_upper(host::cat(directory, name));
        case Action::lower_case:
            return host::utf8::to_lower(directory) + lower_name(name);
        case Action::word_capitals:
            return walk_proper(proper_text(directory), name);
        case Action::no_blanks:
        case Action::prefix:
            return host::cat(directory, apply_rule(action, {name, {}, 0, 0}, params).new_name);
        case Action::append:
        case Action::prefix_and_append: {
            const std::string_view before =
                action == Action::prefix_and_append ? std::string_view(params.zeichen_davor) : "";
            std::string out = walk_append(name, before, params.zeichen_dahinter);
            return out.empty() ? out : host::cat(directory, out);
        }
        default:
            return {};
    }
}

std::string_view cut_to_eight(std::string_view namensteil, ShortenSide side) {
    if (namensteil.size() <= 8) return namensteil;  // eight bytes are at most eight characters
    const Chars chars(namensteil);
    if (chars.size() <= 8) return namensteil;
    if (side == ShortenSide::front) return chars.last(8);
    if (side == ShortenSide::back) return chars.first(8);
    return namensteil;
}

bool would_hide(std::string_view alt, std::string_view neu) {
    using host::last_name;
    return last_name(neu).starts_with('.') && !last_name(alt).starts_with('.');
}

}  // namespace ravelin::engine
