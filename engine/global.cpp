#include "engine/global.hpp"

#include "engine/messages.hpp"
#include "engine/rules.hpp"
#include "engine/run_state.hpp"
#include "engine/view.hpp"
#include "journal/logbook.hpp"

namespace ravelin::engine {

bool klang_spielen(View& view, const std::string& datei, uint32_t art) {
    // Only file names are played; the call never waits and a missing file stays silent.
    const uint32_t flags = art | SND_ASYNC | SND_NODEFAULT;
    if ((flags & SND_FILENAME) == 0) return false;
    return view.play_sound(datei);
}

void play_own_sound(const Global& g, View& view, std::string_view datei) {
    // Whether it played: a sound that cannot play stays silent.
    if (on(g.klang_an)) (void)klang_spielen(view, host::cat(g.data_folder, datei), SND_FILENAME);
}

void log_schreiben(RunState& st, journal::Logbooks& logbooks, Messages& messages,
                   const std::string& logbuch, const std::string& neu) {
    show_failures(messages, logbooks.append_entry(logbuch, st.altname, neu));
    st.log_datum = logbooks.date_text();
    st.log_zeit = logbooks.time_text();
}

}  // namespace ravelin::engine
