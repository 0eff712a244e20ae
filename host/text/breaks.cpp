#include "host/text/breaks.hpp"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/utext.h>

#include <memory>

#include "host/text/units.hpp"

namespace ravelin::host::utf8 {

namespace {

icu::BreakIterator* iterator(BreakKind kind) {
    // Making an iterator reads ICU's rules: far dearer than using one, so each thread keeps one.
    thread_local std::unique_ptr<icu::BreakIterator> grapheme;
    thread_local std::unique_ptr<icu::BreakIterator> word;
    std::unique_ptr<icu::BreakIterator>& slot = kind == BreakKind::grapheme ? grapheme : word;
    if (!slot) {
        UErrorCode status = U_ZERO_ERROR;
        const icu::Locale& root = icu::Locale::getRoot();
        slot.reset(kind == BreakKind::grapheme
                       ? icu::BreakIterator::createCharacterInstance(root, status)
                       : icu::BreakIterator::createWordInstance(root, status));
        if (U_FAILURE(status)) slot.reset();
    }
    return slot.get();
}

}  // namespace

void append_boundaries(BreakKind kind, std::string_view run, std::size_t base,
                       std::vector<std::size_t>& out) {
    icu::BreakIterator* it = iterator(kind);
    UErrorCode status = U_ZERO_ERROR;
    UText text = UTEXT_INITIALIZER;
    if (it != nullptr) utext_openUTF8(&text, run.data(), static_cast<int64_t>(run.size()), &status);
    if (it != nullptr && U_SUCCESS(status)) it->setText(&text, status);
    if (it == nullptr || U_FAILURE(status)) {
        for (std::size_t i = unit_at(run, 0).size; i < run.size(); i += unit_at(run, i).size)
            out.push_back(base + i);
        utext_close(&text);
        return;
    }
    // The iterator keeps a shallow copy of the text, pointing into run: it is used only here,
    // before the next call gives it another one.
    it->first();
    for (int32_t b = it->next(); b != icu::BreakIterator::DONE; b = it->next()) {
        if (static_cast<std::size_t>(b) >= run.size()) break;
        out.push_back(base + static_cast<std::size_t>(b));
    }
    utext_close(&text);
}

}  // namespace ravelin::host::utf8
