/*
 * Turns the system time into local calendar fields, keeping the last result for calls within the
 * same second.
 */
#include "host/clock.hpp"

#include <ctime>

namespace ravelin::host {

LocalDateTime SystemClock::now() {
    const std::time_t t = std::time(nullptr);
    if (static_cast<long long>(t) == last_second_) return last_;
    std::tm tm{};
    localtime_r(&t, &tm);
    last_second_ = static_cast<long long>(t);
    // tm counts years from 1900 and months from 0: 124 and 0 become 2024 and 1.
    last_ = {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
    return last_;
}

}  // namespace ravelin::host
