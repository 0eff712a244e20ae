#include "engine/replace/search_pattern.hpp"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include "engine/replace/replacement.hpp"
#include "host/text/text.hpp"

namespace ravelin::engine::replace {

using namespace std::string_view_literals;

struct SearchPattern::Code {
    std::string plain;  // the text of a plain search with regard to case (no PCRE2)
    pcre2_code* code = nullptr;
    pcre2_match_data* data = nullptr;
    pcre2_match_context* context = nullptr;
    pcre2_jit_stack* jit_stack = nullptr;
    int groups = 0;
    ~Code() {
        pcre2_jit_stack_free(jit_stack);
        pcre2_match_data_free(data);
        pcre2_match_context_free(context);
        pcre2_code_free(code);
    }
};

namespace {

// What PCRE2 found wrong, in German.
std::string_view reason_of(int code) {
    switch (code) {
        case PCRE2_ERROR_END_BACKSLASH:
            return "\\ am Ende"sv;
        case PCRE2_ERROR_UNKNOWN_ESCAPE:
            return "unbekanntes Zeichen nach \\"sv;
        case PCRE2_ERROR_QUANTIFIER_OUT_OF_ORDER:
            return "Zahlen in {} in falscher Reihenfolge"sv;
        case PCRE2_ERROR_QUANTIFIER_TOO_BIG:
            return "Zahl in {} zu groß"sv;
        case PCRE2_ERROR_MISSING_SQUARE_BRACKET:
            return "] fehlt"sv;
        case PCRE2_ERROR_CLASS_RANGE_ORDER:
            return "Bereich in [] in falscher Reihenfolge"sv;
        case PCRE2_ERROR_QUANTIFIER_INVALID:
            return "Wiederholung ohne etwas davor"sv;
        case PCRE2_ERROR_MISSING_CLOSING_PARENTHESIS:
            return ") fehlt"sv;
        case PCRE2_ERROR_BAD_SUBPATTERN_REFERENCE:
            return "Verweis auf eine fehlende Gruppe"sv;
        case PCRE2_ERROR_UNMATCHED_CLOSING_PARENTHESIS:
            return ") ohne ("sv;
        case PCRE2_ERROR_LOOKBEHIND_NOT_FIXED_LENGTH:
            return "Rückschau ohne feste Länge"sv;
        case PCRE2_ERROR_PARENTHESES_NEST_TOO_DEEP:
            return "Klammern zu tief geschachtelt"sv;
        default:
            return "Fehler im Ausdruck"sv;
    }
}

}  // namespace

SearchPattern::SearchPattern(std::unique_ptr<Code> code) : code_(std::move(code)) {}
SearchPattern::SearchPattern(SearchPattern&&) noexcept = default;
SearchPattern& SearchPattern::operator=(SearchPattern&&) noexcept = default;
SearchPattern::~SearchPattern() = default;

int SearchPattern::groups() const {
    return code_->groups;
}

SearchPattern::Made SearchPattern::make(std::string_view utf8, bool regex, bool case_sensitive) {
    auto code = std::make_unique<Code>();
    Made made;
    if (!regex && case_sensitive) {
        code->plain = utf8;
        made.pattern = SearchPattern(std::move(code));
        made.pattern->offsets_.assign(2, 0);
        return made;
    }
    // A literal takes no UCP; in UTF mode it ignores the case of every letter, umlauts included.
    // A name that is not valid UTF-8 is searched as it is: its stray bytes match nothing but
    // themselves, never a character (PCRE2_MATCH_INVALID_UTF).
    uint32_t options = PCRE2_UTF | PCRE2_MATCH_INVALID_UTF | (regex ? PCRE2_UCP : PCRE2_LITERAL);
    if (!case_sensitive) options |= PCRE2_CASELESS;
    int error = 0;
    PCRE2_SIZE offset = 0;
    code->code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(utf8.data()), utf8.size(), options,
                               &error, &offset, nullptr);
    if (code->code == nullptr) {
        const std::size_t at = character_position(utf8, offset);
        made.error = RuleError{RuleField::suchen, at,
                               host::cat("Ungültiger regulärer Ausdruck an Stelle "sv,
                                         std::to_string(at), ": "sv, reason_of(error))};
        return made;
    }
    // The JIT counts the match limit too; the interpreter also keeps to the depth limit.
    (void)pcre2_jit_compile(code->code, PCRE2_JIT_COMPLETE);  // without JIT: the interpreter
    uint32_t groups = 0;
    (void)pcre2_pattern_info(code->code, PCRE2_INFO_CAPTURECOUNT, &groups);  // cannot fail here
    code->groups = static_cast<int>(groups);
    code->data = pcre2_match_data_create_from_pattern(code->code, nullptr);
    code->context = pcre2_match_context_create(nullptr);
    pcre2_set_match_limit(code->context, kMatchLimit);
    pcre2_set_depth_limit(code->context, kDepthLimit);
    pcre2_set_heap_limit(code->context, kHeapLimitKib);
    // The JIT's own stack (32 KiB by default) would refuse a repeated group over a long name.
    code->jit_stack = pcre2_jit_stack_create(32 * 1024, kJitStackBytes, nullptr);
    if (code->jit_stack != nullptr) pcre2_jit_stack_assign(code->context, nullptr, code->jit_stack);
    made.pattern = SearchPattern(std::move(code));
    made.pattern->offsets_.assign(2 * (groups + 1), 0);
    return made;
}

SearchStatus SearchPattern::next(std::string_view subject, std::size_t start, bool not_empty_here,
                                 bool& found) {
    found = false;
    if (code_->code == nullptr) {
        const std::size_t at = subject.find(code_->plain, start);
        if (at == std::string_view::npos) return SearchStatus::ok;
        offsets_[0] = at;
        offsets_[1] = at + code_->plain.size();
        found = true;
        return SearchStatus::ok;
    }
    const uint32_t options = not_empty_here ? PCRE2_NOTEMPTY_ATSTART | PCRE2_ANCHORED : 0;
    const int rc = pcre2_match(code_->code, reinterpret_cast<PCRE2_SPTR>(subject.data()),
                               subject.size(), start, options, code_->data, code_->context);
    if (rc == PCRE2_ERROR_NOMATCH) return SearchStatus::ok;
    if (rc < 0) return SearchStatus::too_costly;  // a limit, or the JIT's stack
    const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(code_->data);
    const std::size_t pairs = offsets_.size() / 2;
    for (std::size_t k = 0; k < pairs; ++k) {
        const bool took_part = k < static_cast<std::size_t>(rc) && ov[2 * k] != PCRE2_UNSET;
        offsets_[2 * k] = took_part ? ov[2 * k] : std::string_view::npos;
        offsets_[2 * k + 1] = took_part ? ov[2 * k + 1] : std::string_view::npos;
    }
    // \K in a look-ahead can report a match that ends before it begins or before start.
    if (offsets_[1] < start) return SearchStatus::ok;
    if (offsets_[0] > offsets_[1]) offsets_[0] = offsets_[1];
    found = true;
    return SearchStatus::ok;
}

}  // namespace ravelin::engine::replace
