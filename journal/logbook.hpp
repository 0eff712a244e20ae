#pragma once
// The logbooks: one growing, human-readable list of renames per kind of action, in the
// program's folder, written while logbooks are on.

#include <array>
#include <string>
#include <string_view>

#include "host/text.hpp"
#include "ui/frm2.hpp"

namespace ravelin::journal {

using namespace host::literals;

namespace logbuch {
inline constexpr std::string_view leerzeichen = "leerzeichen.log"_cp;
inline constexpr std::string_view davor = "davor.log"_cp;
inline constexpr std::string_view angehängt = "angehängt.log"_cp;
inline constexpr std::string_view löschen = "löschen.log"_cp;
inline constexpr std::string_view vornhinten = "vornhinten.log"_cp;
inline constexpr std::string_view normal = "normal.log"_cp;
inline constexpr std::string_view unterverzeichnis = "unterverzeichnis.log"_cp;
inline constexpr std::string_view zahldavor = "zahldavor.log"_cp;
inline constexpr std::string_view länge8 = "länge8.log"_cp;

// The order in which the start-up creates missing logbooks.
inline constexpr std::array<std::string_view, 9> all = {
    leerzeichen, davor, angehängt, löschen, vornhinten, normal, unterverzeichnis, zahldavor, länge8,
};
}  // namespace logbuch

// Creates a logbook with its two header lines.
void log_neu(ui::Frm2& f, const std::string& logbuch);

// Appends one entry: date, time, the old full path (from `altname`) and neu.
void log_schreiben(ui::Frm2& f, const std::string& logbuch, const std::string& neu);

// The logbook menu.
void mnuallelog_Click(ui::Frm2& f);
void mnuleerlog_Click(ui::Frm2& f);
void mnudavorlog_Click(ui::Frm2& f);
void mnuangehängtlog_Click(ui::Frm2& f);
void mnulöschenlog_Click(ui::Frm2& f);
void mnuvornhintenlog_Click(ui::Frm2& f);
void mnulognormal_Click(ui::Frm2& f);
void mnulogunterverz_Click(ui::Frm2& f);
void mnulogzahldavor_Click(ui::Frm2& f);
void mnuloglänge8_Click(ui::Frm2& f);
void mnulogautolösch_Click(ui::Frm2& f);

}  // namespace ravelin::journal
