// When the game clock's next tick is due. Times are host milliseconds (any
// monotonic origin). Ticks keep their phase: a late tick does not push the later
// ones back, so over a minute the game gets exactly as many ticks as it should.
#pragma once
#include <cstdint>

namespace orvel {

class TickSchedule {
public:
    // A game this many periods behind (a modal box, a suspended process) starts
    // afresh instead of running the missed ticks in a burst.
    static constexpr int64_t kMaxLagPeriods = 10;

    // A new period restarts the phase: the next tick comes `ms` after `now`.
    // Setting the period in force changes nothing.
    void SetInterval(uint32_t ms, int64_t now) {
        if (ms == interval_) return;
        interval_ = ms;
        next_ = now + ms;
    }
    uint32_t Interval() const { return interval_; }

    // Enabling always restarts the phase: the first tick comes one full period later.
    void SetEnabled(bool enabled, int64_t now) {
        enabled_ = enabled;
        if (enabled) next_ = now + interval_;
    }
    bool Enabled() const { return enabled_; }

    // Milliseconds to wait before the next tick: -1 when no tick will come
    // (disabled, or period 0), 0 when one is due.
    int64_t WaitMs(int64_t now) const {
        if (!enabled_ || interval_ == 0) return -1;
        return next_ > now ? next_ - now : 0;
    }

    // Call when the due tick is about to run (before its handler, which may set the
    // timer again). The following deadline is one period after this one.
    void Advance(int64_t now) {
        next_ += interval_;
        if (now - next_ > kMaxLagPeriods * static_cast<int64_t>(interval_)) next_ = now + interval_;
    }

private:
    uint32_t interval_ = 0;
    bool enabled_ = false;
    int64_t next_ = 0;
};

}  // namespace orvel
