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
    // The local time is worked out once per second: a run asks for every logbook entry.
    [[nodiscard]] LocalDateTime now() override;

  private:
    long long last_second_ = -1;
    LocalDateTime last_{};
};

}  // namespace ravelin::host
