#pragma once
// A clock that always tells the same moment, for logbook entries of known date and time.

#include "host/clock.hpp"

namespace ravelin::testing {

class FixedClock final : public host::Clock {
  public:
    host::LocalDateTime now() override { return moment; }
    host::LocalDateTime moment{2001, 3, 3, 9, 5, 0};
};

}  // namespace ravelin::testing
