/*
 * Prepares a search and replace rule once, then works out the new name of one file after another.
 * compile checks both texts and stores the parsed replacement and the search in State; apply
 * splits the name, lets the search report its matches, has expand write the replacement for each
 * and puts the result through check_new_name. apply works in buffers kept in State, so calls on
 * one rule must not overlap. A search that hits its limit is recorded there too and ends later
 * calls early.
 */
#include "engine/replace/replace_rule.hpp"

#include "engine/replace/replacement.hpp"
#include "engine/replace/search_pattern.hpp"
#include "engine/rules.hpp"
#include "host/text/name_rules.hpp"
#include "host/text/text.hpp"

namespace ravelin::engine::replace {

using namespace std::string_view_literals;

struct CompiledRule::State {
    ReplaceRule rule;
    Replacement durch;
    std::optional<SearchPattern> search;  // none: the whole name is replaced
    std::optional<RuleError> too_costly;
    // Kept between files so that their storage is reused.
    std::string stem, ext, cover, out;
    std::vector<std::size_t> whole;
};

CompiledRule::CompiledRule(std::unique_ptr<State> state) : state_(std::move(state)) {}
// The special members are defined here because State is incomplete in the header, where unique_ptr
// could not delete it.
CompiledRule::CompiledRule(CompiledRule&&) noexcept = default;
CompiledRule& CompiledRule::operator=(CompiledRule&&) noexcept = default;
CompiledRule::~CompiledRule() = default;

// On return exactly one of rule and error is set. When both texts are faulty, the error of the
// search text is the one reported, since the replacement's is looked at only afterwards.
CompiledRule::Made CompiledRule::compile(const ReplaceRule& rule) {
    Made made;
    auto state = std::make_unique<State>();
    state->rule = rule;
    ParsedReplacement parsed = parse_replacement(rule.durch, rule.regex);
    int groups = 0;
    if (!rule.suchen.empty()) {
        SearchPattern::Made search = SearchPattern::make(rule.suchen, rule.regex, rule.gross_klein);
        if (search.error) {
            made.error = std::move(search.error);
            return made;
        }
        groups = search.pattern->groups();
        state->search = std::move(search.pattern);
    }
    if (parsed.error) {
        made.error = std::move(parsed.error);
        return made;
    }
    // Without a search groups is 0, so $0 is the only reference that passes. With two groups, $3
    // is refused here, at the place of the first such piece, and not left to expand to nothing.
    if (parsed.value.highest_group > groups)
        for (const Piece& p : parsed.value.pieces)
            if (p.kind == PieceKind::group && p.width > groups) {
                const std::string n = std::to_string(p.width), at = std::to_string(p.position);
                made.error = RuleError{RuleField::durch, p.position,
                                       host::cat("Gruppe $"sv, n, " an Stelle "sv, at,
                                                 " gibt es im Ausdruck nicht"sv)};
                return made;
            }
    state->durch = std::move(parsed.value);
    made.rule = CompiledRule(std::move(state));
    return made;
}

int64_t CompiledRule::counter_value(std::size_t k) const {
    // Start 10 and step 5 give 10, 15, 20 for k = 0, 1, 2; a negative step counts down.
    return state_->rule.zaehler_start + static_cast<int64_t>(k) * state_->rule.zaehler_schritt;
}

MetadataUse CompiledRule::metadata_use() const {
    return {state_->durch.uses_datum, state_->durch.uses_aufnahme, state_->durch.uses_tags};
}

const std::optional<RuleError>& CompiledRule::too_costly() const {
    return state_->too_costly;
}

std::string_view check_new_name(std::string_view utf8) {
    if (utf8.empty()) return reasons::leer;
    if (utf8 == "." || utf8 == "..") return reasons::punktname;
    if (utf8.find(host::kSeparator) != std::string_view::npos) return reasons::schraegstrich;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        // U+0080 to U+009F are control characters too, and UTF-8 writes them as C2 followed by 80
        // to 9F. C2 A0, the no-break space, passes.
        const bool c1 = c == 0xC2 && i + 1 < utf8.size() &&
                        static_cast<unsigned char>(utf8[i + 1]) >= 0x80 &&
                        static_cast<unsigned char>(utf8[i + 1]) <= 0x9F;
        if (c < 0x20 || c == 0x7F || c1) return reasons::steuerzeichen;
    }
    // Bytes count here, not characters: an ä takes two.
    if (utf8.size() > host::kMaxNameBytes) return reasons::zu_lang;
    return {};
}

namespace {

// Puts the pieces of the replacement for one match into out; the reason when a piece has
// nothing to give.
std::string_view expand(const Replacement& durch, std::string_view cover,
                        const std::vector<std::size_t>& groups, std::string_view stem,
                        std::string_view ext, const FileInput& file,
                        host::meta::MetadataSource& meta, std::string& out) {
    for (const Piece& p : durch.pieces) {
        switch (p.kind) {
            case PieceKind::text:
                out += p.text;
                break;
            case PieceKind::name:
                out += stem;
                break;
            case PieceKind::endung:
                // ext is expected to carry its dot, which the token leaves out: .jpg gives jpg.
                if (!ext.empty()) out += ext.substr(1);
                break;
            case PieceKind::ordner:
                out += file.ordner;
                break;
            case PieceKind::nr:
                append_number(out, file.nr, p.width);
                break;
            case PieceKind::datum: {
                const auto d = meta.modification_date();
                if (!d) return reasons::kein_datum;
                append_date(out, *d, p.text);
                break;
            }
            case PieceKind::aufnahme: {
                const auto d = meta.recording_date();
                if (!d) return reasons::kein_aufnahmedatum;
                append_date(out, *d, p.text);
                break;
            }
            case PieceKind::interpret:
            case PieceKind::titel:
            case PieceKind::album:
            case PieceKind::spur: {
                const host::meta::SongTags* tags = meta.song_tags();
                const std::string* text = nullptr;
                std::string_view missing;
                if (p.kind == PieceKind::interpret) {
                    text = tags ? &tags->artist : nullptr;
                    missing = reasons::kein_interpret;
                } else if (p.kind == PieceKind::titel) {
                    text = tags ? &tags->title : nullptr;
                    missing = reasons::kein_titel;
                } else if (p.kind == PieceKind::album) {
                    text = tags ? &tags->album : nullptr;
                    missing = reasons::kein_album;
                } else {
                    // Track 0 counts as no track number, as an empty text does for the other tags.
                    if (tags == nullptr || tags->track == 0) return reasons::keine_spur;
                    append_number(out, tags->track, p.width);
                    break;
                }
                if (text == nullptr || text->empty()) return missing;
                out += *text;
                break;
            }
            case PieceKind::group: {
                const auto k = static_cast<std::size_t>(p.width);
                // Group k lies between the offsets at 2k and 2k + 1. A group that took no part in
                // the match has npos or lies past the end of the vector, and adds nothing: with
                // four entries, $2 would need index 5.
                if (2 * k + 1 < groups.size() && groups[2 * k] != std::string_view::npos)
                    out += cover.substr(groups[2 * k], groups[2 * k + 1] - groups[2 * k]);
                break;
            }
        }
    }
    return {};
}

ReplaceResult refused(std::string_view reason) {
    return {ReplaceOutcome::refused, {}, std::string(reason)};
}

}  // namespace

ReplaceResult CompiledRule::apply(const FileInput& file, host::meta::MetadataSource& meta) {
    State& s = *state_;
    if (s.too_costly) return refused(reasons::zu_aufwendig);
    const NameSplit split = endung_abtrennen(file.name);
    s.stem.assign(split.namensteil);
    s.ext.assign(split.dateiendung);
    // With stem photo and ext .jpg the search sees photo.jpg when mit_endung is set, otherwise
    // photo alone, and the ending is put back unchanged further down.
    s.cover = s.stem;
    if (s.rule.mit_endung) s.cover += s.ext;
    s.out.clear();

    std::string_view reason;
    if (!s.search) {
        // The whole text counts as a single match, so that $0 has offsets to read.
        s.whole.assign({0, s.cover.size()});
        reason = expand(s.durch, s.cover, s.whole, s.stem, s.ext, file, meta, s.out);
    } else {
        bool found = false;
        std::size_t last = 0;
        const SearchStatus status =
            s.search->for_each_match(s.cover, [&](const std::vector<std::size_t>& groups) {
                found = true;
                // Copies what lies between the previous match and this one. Replacing - by _ in
                // a-b-c builds a_b_ in this callback; the tail c follows after the search.
                s.out.append(s.cover, last, groups[0] - last);
                last = groups[1];
                // The first reason stands. Later matches are not expanded, since the name built so
                // far is dropped anyway.
                if (reason.empty())
                    reason = expand(s.durch, s.cover, groups, s.stem, s.ext, file, meta, s.out);
            });
        if (status == SearchStatus::too_costly) {
            s.too_costly = RuleError{RuleField::suchen, 1,
                                     host::cat("Der Ausdruck braucht zu lange: bei „"sv, file.name,
                                               "“ die Grenze der Suche erreicht"sv)};
            return refused(reasons::zu_aufwendig);
        }
        // The false for found sets this apart from a match whose replacement gives the old name
        // again, which also ends as unchanged below.
        if (!found) return {ReplaceOutcome::unchanged, std::string(file.name), {}, false};
        s.out.append(s.cover, last);
    }
    if (!reason.empty()) return refused(reason);
    if (!s.rule.mit_endung) s.out += s.ext;
    // Checked with the ending back in place, so that the length limit covers the full name.
    if (const std::string_view bad = check_new_name(s.out); !bad.empty()) return refused(bad);
    if (s.out == file.name) return {ReplaceOutcome::unchanged, s.out, {}};
    return {ReplaceOutcome::rename, s.out, {}};
}

}  // namespace ravelin::engine::replace
