/*
 * Turns the replacement text into a list of pieces and writes the numbers and dates those pieces
 * later stand for. parse_replacement runs a Parser once over the text: plain characters gather in
 * pending_, and each token or group reference first flushes them, so the pieces keep the order of
 * the text. Along the way it notes which metadata the tokens need and the highest group referred
 * to, for the rule to check against its search. append_number and append_date do their work later,
 * when the rule expands the pieces for a file.
 */
#include "engine/replace/replacement.hpp"

#include <charconv>
#include <cstdio>

#include "host/text/text.hpp"

namespace ravelin::engine::replace {

using namespace std::string_view_literals;

// Counts from 1 and in characters, by skipping UTF-8 continuation bytes (10xxxxxx). In "ä{x" the
// brace is at byte 2 and the result is 2.
std::size_t character_position(std::string_view utf8, std::size_t offset) {
    std::size_t n = 1;
    for (std::size_t i = 0; i < offset && i < utf8.size(); ++i)
        if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80) ++n;
    return n;
}

void append_number(std::string& out, int64_t value, int width) {
    char digits[24];
    // Negating in unsigned arithmetic also covers the smallest int64_t, whose magnitude has no
    // signed counterpart. Its 19 digits fit the buffer, as do the 20 of the largest uint64_t.
    const uint64_t magnitude =
        value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    const auto end = std::to_chars(digits, digits + sizeof digits, magnitude).ptr;
    const int count = static_cast<int>(end - digits);
    // The sign goes before the zeros and is not part of the width: -7 with width 3 gives -007. A
    // number longer than the width is written in full, and width 0 pads nothing.
    if (value < 0) out += '-';
    if (count < width) out.append(static_cast<std::size_t>(width - count), '0');
    out.append(digits, end);
}

void append_date(std::string& out, const host::meta::DateTime& date, std::string_view format) {
    for (std::size_t i = 0; i < format.size(); ++i) {
        // A % at the very end has no letter after it and is copied as it is, which also keeps the
        // ++i below within the text.
        if (format[i] != '%' || i + 1 == format.size()) {
            out += format[i];
            continue;
        }
        switch (format[++i]) {
            case 'Y':
                append_number(out, date.year, 4);
                break;
            case 'm':
                append_number(out, date.month, 2);
                break;
            case 'd':
                append_number(out, date.day, 2);
                break;
            case 'H':
                append_number(out, date.hour, 2);
                break;
            case 'M':
                append_number(out, date.minute, 2);
                break;
            case 'S':
                append_number(out, date.second, 2);
                break;
            default:
                out += format[i];
                break;  // "%%"
        }
    }
}

namespace {

struct TokenName {
    std::string_view name;
    PieceKind kind;
    // What may follow the colon: nothing, a number of digits, or a date format.
    enum Argument : uint8_t { none, width, date } argument;
};

// Names are compared exactly, including case. A new entry also needs a case in expand
// (replace_rule.cpp) and, if it draws on metadata, one in the last switch of token.
constexpr TokenName kTokens[] = {
    {"name", PieceKind::name, TokenName::none},
    {"endung", PieceKind::endung, TokenName::none},
    {"ordner", PieceKind::ordner, TokenName::none},
    {"nr", PieceKind::nr, TokenName::width},
    {"datum", PieceKind::datum, TokenName::date},
    {"aufnahme", PieceKind::aufnahme, TokenName::date},
    {"interpret", PieceKind::interpret, TokenName::none},
    {"titel", PieceKind::titel, TokenName::none},
    {"album", PieceKind::album, TokenName::none},
    {"spur", PieceKind::spur, TokenName::width},
};

// The message for a bad width spells this bound out as "1 bis 9", so the two must change together.
constexpr int kMaxWidth = 9;

// The user's text inside a message.
std::string shown(std::string_view text) {
    return std::string(text);
}

RuleError error_at(std::string_view text, std::size_t offset, std::string message) {
    return RuleError{RuleField::durch, character_position(text, offset), std::move(message)};
}

// Text around the % codes is free, so "%Y-%m" passes, while "%y" and "%Y%" do not. An empty format
// is refused, which makes {datum:} an error, unlike {datum}.
bool valid_date_format(std::string_view format) {
    if (format.empty()) return false;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') continue;
        // Steps onto the letter, so that the second % of "%%" is not taken for the start of
        // another code.
        if (++i == format.size()) return false;
        if (std::string_view("YmdHMS%").find(format[i]) == std::string_view::npos) return false;
    }
    return true;
}

class Parser {
  public:
    Parser(std::string_view text, bool regex) : text_(text), regex_(regex) {}

    ParsedReplacement run() {
        ParsedReplacement out;
        // The first error ends the loop; at_ is not moved past the faulty place, and the pieces
        // gathered by then are incomplete.
        while (at_ < text_.size() && !out.error) {
            const char c = text_[at_];
            // Doubled braces must be tried before single ones. "{{nr}}" thus becomes the plain
            // text {nr} and not a token.
            if (c == '{' && next_is('{')) {
                literal("{", 2);
            } else if (c == '}' && next_is('}')) {
                literal("}", 2);
            } else if (c == '{') {
                out.error = token(out.value);
            } else if (c == '}') {
                const std::string p = std::to_string(character_position(text_, at_));
                out.error =
                    error_at(text_, at_,
                             host::cat("Klammer } an Stelle "sv, p,
                                       " ohne öffnende Klammer (eine Klammer selbst: }})"sv));
            } else if (regex_ && c == '$' && next_is('$')) {
                literal("$", 2);
            } else if (regex_ && c == '$' && at_ + 1 < text_.size() && text_[at_ + 1] >= '0' &&
                       text_[at_ + 1] <= '9') {
                // One digit only: "$12" is group 1 followed by the text 2. A $ before anything
                // else but a digit or a second $ stays plain text.
                const int group = text_[at_ + 1] - '0';
                push(out.value, Piece{PieceKind::group, {}, group, character_position(text_, at_)});
                out.value.highest_group = std::max(out.value.highest_group, group);
                out.value.uses_match = true;
                at_ += 2;
            } else {
                literal(text_.substr(at_, 1), 1);
            }
        }
        // Text after the last token has no push to flush it.
        if (!pending_.empty()) out.value.pieces.push_back(Piece{PieceKind::text, pending_, 0, 0});
        return out;
    }

  private:
    bool next_is(char c) const { return at_ + 1 < text_.size() && text_[at_ + 1] == c; }

    // consumed is the length in the source, which for a doubled character is 2 while only one is
    // added.
    void literal(std::string_view s, std::size_t consumed) {
        pending_ += s;
        at_ += consumed;
    }

    void push(Replacement& r, Piece piece) {
        if (!pending_.empty())
            r.pieces.push_back(Piece{PieceKind::text, std::move(pending_), 0, 0});
        // A moved-from string has no specified content, so it is emptied before more text is
        // gathered.
        pending_.clear();
        r.pieces.push_back(std::move(piece));
    }

    std::optional<RuleError> token(Replacement& r) {
        const std::size_t open = at_;
        const std::string where = std::to_string(character_position(text_, open));
        // The first } ends the token, so an argument cannot contain one.
        const std::size_t close = text_.find('}', open + 1);
        if (close == std::string_view::npos)
            return error_at(text_, open,
                            host::cat("Klammer { an Stelle "sv, where,
                                      " nicht geschlossen (eine Klammer selbst: {{)"sv));
        const std::string_view whole = text_.substr(open, close - open + 1);
        const std::string_view inner = text_.substr(open + 1, close - open - 1);
        // Only the first colon separates: {datum:%H:%M} has the argument "%H:%M". Without a colon,
        // substr below takes all of inner as the name.
        const std::size_t colon = inner.find(':');
        const std::string_view name = inner.substr(0, colon);
        const TokenName* found = nullptr;
        for (const TokenName& t : kTokens)
            if (t.name == name) found = &t;
        if (found == nullptr)
            return error_at(
                text_, open,
                host::cat("Unbekannter Platzhalter "sv, shown(whole), " an Stelle "sv, where));
        Piece piece{found->kind, {}, 0, character_position(text_, open)};
        if (colon != std::string_view::npos) {
            const std::string_view argument = inner.substr(colon + 1);
            switch (found->argument) {
                case TokenName::none:
                    return error_at(text_, open,
                                    host::cat("Platzhalter {"sv, name, "} an Stelle "sv, where,
                                              " nimmt keine Angabe nach dem Doppelpunkt"sv));
                case TokenName::width: {
                    int w = 0;
                    const auto [end, ec] =
                        std::from_chars(argument.data(), argument.data() + argument.size(), w);
                    // The whole argument has to be the number, so "3x" fails on end. An empty
                    // argument already fails on ec, before front() would read from an empty view.
                    if (ec != std::errc{} || end != argument.data() + argument.size() || w < 1 ||
                        w > kMaxWidth || argument.front() == '+')
                        return error_at(text_, open,
                                        host::cat("Ungültige Stellenzahl in "sv, shown(whole),
                                                  " an Stelle "sv, where, " (1 bis 9)"sv));
                    piece.width = w;
                    break;
                }
                case TokenName::date:
                    if (!valid_date_format(argument))
                        return error_at(
                            text_, open,
                            host::cat("Ungültiges Datumsformat in "sv, shown(whole),
                                      " an Stelle "sv, where,
                                      " (erlaubt: %Y %m %d %H %M %S und %% für ein %)"sv));
                    piece.text = argument;
                    break;
            }
        } else if (found->argument == TokenName::date) {
            // Only a token without a colon gets the default; a format that is given has been
            // checked above.
            piece.text = kDefaultDateFormat;
        }
        switch (found->kind) {
            case PieceKind::datum:
                r.uses_datum = true;
                break;
            case PieceKind::aufnahme:
                r.uses_aufnahme = true;
                break;
            case PieceKind::interpret:
            case PieceKind::titel:
            case PieceKind::album:
            case PieceKind::spur:
                r.uses_tags = true;
                break;
            default:
                break;
        }
        push(r, std::move(piece));
        // Moves past the closing brace only once the token is accepted; the error paths return
        // before this.
        at_ = close + 1;
        return std::nullopt;
    }

    // A view of the caller's text, which has to outlive the parser; parse_replacement uses the
    // parser up within one expression.
    std::string_view text_;
    bool regex_;
    std::size_t at_ = 0;
    std::string pending_;
};

}  // namespace

ParsedReplacement parse_replacement(std::string_view utf8, bool regex) {
    return Parser(utf8, regex).run();
}

}  // namespace ravelin::engine::replace
