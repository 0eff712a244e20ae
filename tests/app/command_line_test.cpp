/*
 * Runs tables of argument lists through parse_command_line and lacks_display, and checks the fixed
 * texts for usage, version and a missing display. Each table feeds one parameterised test, so a
 * new case is a new row and needs no new test body. The functions get plain vectors and a
 * filled-in struct, so the results do not depend on the environment the tests run in.
 */
#include "app/command_line.hpp"

#include <gtest/gtest.h>

#include "app/version.hpp"
#include "testing/named_rows.hpp"

namespace ravelin::app {
namespace {

using Kind = CommandLine::Kind;
using testing::PrintTo;

struct Row {
    const char* name;
    std::vector<std::string> args;
    Kind kind;
    std::string folder;
};

// A toolkit option takes its value with it: in "-platform xcb /srv/x" the folder is /srv/x, not
// xcb. After "--" even "--help" is a folder.
const Row kRows[] = {
    {"Nothing", {}, Kind::window, ""},
    {"AFolder", {"/home/u/Fotos"}, Kind::window, "/home/u/Fotos"},
    {"Help", {"--help"}, Kind::help, ""},
    {"ShortHelp", {"-h"}, Kind::help, ""},
    {"HelpBeforeAFolder", {"/tmp", "--help"}, Kind::help, ""},
    {"Version", {"--version"}, Kind::version, ""},
    {"ShortVersion", {"-V"}, Kind::version, ""},
    {"AnUnknownOption", {"--gibtsnicht"}, Kind::wrong, ""},
    {"ToolkitOptionsAreLeftToIt", {"-platform", "xcb", "/srv/x"}, Kind::window, "/srv/x"},
    {"AFolderWithADash", {"--", "-ordner"}, Kind::window, "-ordner"},
    {"HelpAfterTheEndOfOptionsIsAFolder", {"--", "--help"}, Kind::window, "--help"},
};

class CommandLineRows : public ::testing::TestWithParam<Row> {};

TEST_P(CommandLineRows, AreUnderstood) {
    const CommandLine line = parse_command_line(GetParam().args);
    EXPECT_EQ(line.kind, GetParam().kind);
    EXPECT_EQ(line.folder, GetParam().folder);
    // The message must name the rejected argument. The text is fixed here, so another row of kind
    // wrong would need this option too.
    if (line.kind == Kind::wrong) EXPECT_NE(line.message.find("--gibtsnicht"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(App, CommandLineRows, ::testing::ValuesIn(kRows), testing::row_name);

struct DisplayRow {
    const char* name;
    std::vector<std::string> args;
    // In order: the X display, the Wayland display and the platform name. Null and "" both count
    // as unset.
    DisplayEnvironment env;
    bool lacks;
};

// A platform chosen by name decides which display is needed, and the command line beats the
// environment. XWithoutADisplay has wayland-0 but asks for xcb, so the display is lacking.
const DisplayRow kDisplayRows[] = {
    {"NothingSet", {}, {}, true},
    {"EmptyValuesAreUnset", {}, {"", "", ""}, true},
    {"X", {}, {":0", nullptr, nullptr}, false},
    {"Wayland", {}, {nullptr, "wayland-0", nullptr}, false},
    {"Offscreen", {}, {nullptr, nullptr, "offscreen"}, false},
    {"OffscreenWithOptions", {}, {nullptr, nullptr, "offscreen:fontengine=freetype"}, false},
    {"OffscreenOnTheCommandLine", {"-platform", "offscreen"}, {}, false},
    {"XWithoutADisplay", {}, {nullptr, "wayland-0", "xcb"}, true},
    {"TheCommandLineWins", {"-platform", "xcb"}, {nullptr, nullptr, "offscreen"}, true},
};

class DisplayRows : public ::testing::TestWithParam<DisplayRow> {};

TEST_P(DisplayRows, TellWhetherTheWindowCanAppear) {
    EXPECT_EQ(lacks_display(GetParam().args, GetParam().env), GetParam().lacks);
}

INSTANTIATE_TEST_SUITE_P(App, DisplayRows, ::testing::ValuesIn(kDisplayRows), testing::row_name);

TEST(CommandLineTexts, WithoutADisplayPointToTheBatchMode) {
    for (const bool named : {false, true}) {
        const std::string text = no_display_text(named);
        for (const char* part : {"Anzeige", "--aktion", "--rueckgaengig", "--help"})
            EXPECT_NE(text.find(part), std::string::npos) << part;
        EXPECT_TRUE(text.ends_with('\n'));
    }
}

TEST(CommandLineTexts, NameTheVersionAndEveryOption) {
    EXPECT_EQ(version_text(), "Ravelin " + std::string(kVersion) + "\n");
    // Pinned as a literal, so raising the version means changing this line as well.
    EXPECT_EQ(kVersion, "4.1");
    for (const char* option : {"--help", "--version", "ORDNER"})
        EXPECT_NE(usage_text().find(option), std::string::npos) << option;
    EXPECT_TRUE(usage_text().starts_with("Aufruf: ravelin"));
}

}  // namespace
}  // namespace ravelin::app
