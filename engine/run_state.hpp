#pragma once
// The working values of one run: made when the run starts, gone when it ends. Nothing of them
// reaches the window except through the run's report.

#include <cstdint>
#include <string>

namespace ravelin::engine {

struct RunState {
    int32_t listenpos = 0;         // place in the file list of the entry in hand
    int32_t anzahl_geaendert = 0;  // files renamed so far
    std::string altname;           // the full path of the entry in hand
    std::string namensteil;        // its name part and extension, as split for a rule
    std::string dateiendung;
    std::string undopfad_alt;  // the record in hand of the undo journal
    std::string undopfad_neu;
    std::string logbuchname;  // the logbook the run writes to
    std::string log_datum;    // date and time of the last logbook entry
    std::string log_zeit;
};

}  // namespace ravelin::engine
