#pragma once
/// \file
/// The last ten rules of "Suchen und Ersetzen", kept in a file of their own in the program's
/// folder beside the settings file (which stays as it is): in the stored files' form (Windows-1252
/// where a text has that form, host/text/stored_line.hpp), one rule a line ending in CR LF, newest
/// first. A line holds the five fields Suchen, Ersetzen durch, the three check marks (three digits
/// 0 or 1), the counter's start and its step, a TAB between them; in a text a backslash is written
/// \\, a TAB \t, a CR \r and a LF \n. A line that cannot be read is left out.

#include <string>
#include <string_view>
#include <vector>

#include "engine/replace/replace_rule.hpp"
#include "host/file_system.hpp"

namespace ravelin::app {

inline constexpr std::size_t kRecentRules = 10;

[[nodiscard]] std::string recent_rules_bytes(
    const std::vector<engine::replace::ReplaceRule>& rules);
[[nodiscard]] std::vector<engine::replace::ReplaceRule> parse_recent_rules(std::string_view bytes);

// The rules kept in the program's folder (ending in the separator); none when there is no file.
[[nodiscard]] std::vector<engine::replace::ReplaceRule> read_recent_rules(
    host::FileSystem& fs, const std::string& program_folder);
// Puts a rule first (an equal one further down goes), keeps ten, and writes the file.
void remember_rule(host::FileSystem& fs, const std::string& program_folder,
                   std::vector<engine::replace::ReplaceRule>& rules,
                   const engine::replace::ReplaceRule& rule);

}  // namespace ravelin::app
