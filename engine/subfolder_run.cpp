#include "engine/subfolder_run.hpp"

namespace ravelin::engine {

// The tree walk and the chain passes are not built yet: the mode renames nothing.
void unterverzeichnis_lauf(ui::Frm2& /*f*/) {}

}  // namespace ravelin::engine
