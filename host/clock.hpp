#pragma once
// The system date and time, behind an interface so that tests can fix the moment.

namespace ravelin::host {

struct LocalDateTime {
    int year = 0;
    int month = 0;  // 1-12
    int day = 0;    // 1-31
    int hour = 0;   // 0-23
    int minute = 0;
    int second = 0;
};

class Clock {
  public:
    virtual ~Clock() = default;
    [[nodiscard]] virtual LocalDateTime now() = 0;
};

class SystemClock final : public Clock {
  public:
    [[nodiscard]] LocalDateTime now() override;
};

}  // namespace ravelin::host
