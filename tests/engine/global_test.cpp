/*
 * Checks the engine's shared basics: the starting state of Global, the flag test, the action
 * codes' encoding, sound playing through a scripted view, and the capitalising of words.
 */
#include "engine/global.hpp"

#include <gtest/gtest.h>

#include "engine/rules.hpp"
#include "host/text/text.hpp"
#include "testing/scripted_view.hpp"

namespace ravelin::engine {
namespace {

TEST(Global, StartsEmptyAndFlagsCountOnlyOne) {
    const Global g;
    EXPECT_EQ(g.aktion, "");
    EXPECT_EQ(g.startzahl, 0.0);
    EXPECT_EQ(g.endungen.size(), 21u);
    EXPECT_TRUE(on(1));
    EXPECT_FALSE(on(0));
    // A flag is set by exactly 1, not by any nonzero value.
    EXPECT_FALSE(on(2));
    EXPECT_FALSE(on(255));
}

// The codes are stored in the history and the settings in their Windows-1252 form.
TEST(Global, CodesAreWindows1252Texts) {
    // In UTF-8 the ä takes two bytes, C3 A4; the conversion must leave the single byte E4.
    EXPECT_EQ(host::from_utf8(aktion_code::anhängen), std::string("anh\xE4ngen"));
    EXPECT_EQ(host::from_utf8(aktion_code::länge8), std::string("l\xE4nge8"));
    EXPECT_EQ(aktion_code::zahlen_vorne, "zahlen vorne");
    EXPECT_EQ(aktion_code::all.size(), 13u);
    EXPECT_EQ(aktion_code::all.front(), aktion_code::grossbuchstaben);
    EXPECT_EQ(aktion_code::all.back(), aktion_code::länge8);
    EXPECT_EQ(auswahl_code::unterverzeichnis, "unterverzeichnis");
}

TEST(Global, KlangSpielenPlaysTheFileThroughTheView) {
    testing::ScriptedView view;
    EXPECT_TRUE(klang_spielen(view, "/prog/start.wav", SND_FILENAME));
    ASSERT_EQ(view.sounds.size(), 1u);
    EXPECT_EQ(view.sounds[0], "/prog/start.wav");
}

TEST(Global, ProperTextTrimsAndCapitalisesEachWord) {
    const std::string in = "  mein BRIEF.TXT ";
    // A dot starts no new word, so "BRIEF.TXT" becomes "Brief.txt", not "Brief.Txt".
    EXPECT_EQ(proper_text(in), "Mein Brief.txt");
}

}  // namespace
}  // namespace ravelin::engine
