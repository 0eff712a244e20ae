/*
 * Runs one compiled replace rule over a run's files and turns each result into a verdict for the
 * run. ReplaceNamer::next hands the rule the name, the folder's own name and a counter value, plus
 * a metadata object that opens its source on demand. The count of files taking part carries over
 * between calls, so the order of calls decides the numbers. A refusal comes back as text and is
 * mapped to a NotDoneReason by its place in a table, which also serves the way back.
 */
#include "engine/replace_action.hpp"

#include <array>
#include <memory>

namespace ravelin::engine {

namespace {

namespace r = replace::reasons;

// The rule's reasons, in the order of their values from NotDoneReason::replace_refused on.
constexpr std::array<std::string_view, 12> kReasons = {
    r::kein_datum, r::kein_aufnahmedatum, r::kein_interpret, r::kein_titel,
    r::kein_album, r::keine_spur,         r::zu_aufwendig,   r::leer,
    r::punktname,  r::schraegstrich,      r::steuerzeichen,  r::zu_lang,
};

constexpr auto kFirst = static_cast<std::size_t>(NotDoneReason::replace_refused);

// The file's metadata, opened on the rule's first question only.
class LazyMetadata final : public host::meta::MetadataSource {
  public:
    // Keeps references only, so the file system and the path string must outlive this object.
    LazyMetadata(host::FileSystem& fs, const std::string& path) : fs_(fs), path_(path) {}
    std::optional<host::meta::DateTime> modification_date() override {
        return source() ? source()->modification_date() : std::nullopt;
    }
    std::optional<host::meta::DateTime> recording_date() override {
        return source() ? source()->recording_date() : std::nullopt;
    }
    const host::meta::SongTags* song_tags() override {
        return source() ? source()->song_tags() : nullptr;
    }

  private:
    host::meta::MetadataSource* source() {
        // The flag is set even when no source comes back, so a failed opening is not tried again
        // for each question.
        if (!opened_) {
            opened_ = true;
            source_ = fs_.metadata(path_);
        }
        return source_.get();
    }
    host::FileSystem& fs_;
    const std::string& path_;
    bool opened_ = false;
    std::unique_ptr<host::meta::MetadataSource> source_;
};

}  // namespace

NotDoneReason replace_reason(std::string_view text) {
    // The place in the table is the distance from kFirst: r::leer at index 7 becomes kFirst + 7.
    for (std::size_t i = 0; i < kReasons.size(); ++i)
        if (kReasons[i] == text) return static_cast<NotDoneReason>(kFirst + i);
    return NotDoneReason::rule_refused;
}

std::string_view replace_reason_text(NotDoneReason reason) {
    const auto i = static_cast<std::size_t>(reason);
    if (i < kFirst || i >= kFirst + kReasons.size()) return {};
    return kReasons[i - kFirst];
}

std::string_view folder_own_name(std::string_view folder) {
    // Without this a trailing separator would leave an empty last part.
    if (!folder.empty() && folder.back() == host::kSeparator) folder.remove_suffix(1);
    const std::size_t p = folder.rfind(host::kSeparator);
    return p == std::string_view::npos ? folder : folder.substr(p + 1);
}

ReplaceNamer::ReplaceNamer(const replace::ReplaceRule& rule)
    : made_(replace::CompiledRule::compile(rule)) {}

ReplaceNamer::Named ReplaceNamer::next(host::FileSystem& fs, std::string_view folder,
                                       std::string_view name) {
    if (!made_.rule) return {RuleVerdict::failure, {}, NotDoneReason::rule_refused};
    replace::CompiledRule& rule = *made_.rule;
    // taken_ is read before this file is counted, so the first file gets counter_value(0).
    const replace::FileInput file{name, folder_own_name(folder), rule.counter_value(taken_)};
    // Joined without adding a separator, so folder must already end in one.
    path_.assign(folder).append(name);
    LazyMetadata meta(fs, path_);
    replace::ReplaceResult result = rule.apply(file, meta);
    // A file takes part when the search finds something in it: only those count.
    if (result.found) ++taken_;
    switch (result.outcome) {
        case replace::ReplaceOutcome::rename:
            return {RuleVerdict::rename, std::move(result.new_name), NotDoneReason::none};
        case replace::ReplaceOutcome::unchanged:
            break;
        case replace::ReplaceOutcome::refused:
            return {RuleVerdict::failure, {}, replace_reason(result.reason)};
    }
    return {};
}

}  // namespace ravelin::engine
