// What drives the PC speaker: counter 2 of the programmable interval timer in
// its square-wave mode, behind the gate and the speaker-enable bit that a
// program sets and clears together. Time is counted in the timer's input
// clock pulses. The chip changes pitch only between half-cycles: a count
// written while it counts is taken up when the half-cycle under way ends, so
// a tone changed faster than it cycles comes out as uneven half-cycles.
#pragma once

#include <cstdint>

namespace platform {

class SpeakerTimer {
public:
    // The timer's input: the 14.31818 MHz crystal divided by 12, 105/88 MHz.
    static constexpr std::int64_t clockHzTimes88 = 105'000'000;
    static constexpr std::int64_t clockDivisor = 88;

    // The count for a tone of `hz`: the clock divided by hz, truncated as a
    // program would; 0 (the chip's 65536) below the lowest tone it can make.
    static std::uint16_t countFor(int hz);

    // Switched on from silence: the mode is written, which sets the output
    // high at once, then `count`, which the counter takes at pulse `loadPulse`
    // (the first pulse after the write).
    void start(std::int64_t loadPulse, std::uint16_t count);
    // A count written while counting; it does not touch the half-cycle under
    // way. Edges at pulses after the write take it up.
    void write(std::uint16_t count) { latest = count; }
    // Gate and speaker enable cleared: the speaker is no longer driven.
    void stop() { on = false; }

    bool sounding() const { return on; }
    bool high() const { return out; }
    // The pulse at which the output next changes; meaningful while sounding.
    std::int64_t nextEdge() const { return edge; }
    // The output changes at nextEdge(), and the counter reloads the latest
    // count for the next half-cycle.
    void passEdge();

private:
    void loadHalfCycle(std::int64_t fromPulse);

    bool on = false;
    bool out = false;
    std::uint16_t latest = 0;
    std::int64_t edge = 0;
};

}  // namespace platform
