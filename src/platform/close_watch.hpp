#pragma once

#include <cstdint>
#include <optional>

namespace velmorant::platform {

// What the system tells, at one moment, of the bytes of a job handed to it.
struct SendReading {
    std::uint64_t unsent = 0;          // not put on the wire yet
    std::uint64_t unacknowledged = 0;  // not acknowledged by the peer yet, the unsent included

    friend bool operator==(const SendReading&, const SendReading&) = default;
};

// Judges the end of a connection whose whole job was handed to the system,
// from readings taken in turn and from what ends the wait, the same way on
// every system. Every byte acknowledged is a delivery. So is a reset, or
// the peer's orderly end, when the last reading had every byte on the wire:
// a printer that resets once it has read the job often acknowledges the
// last bytes only inside its reset, which no system reads. A reset while
// bytes were still unsent lost them. Where the system tells nothing, the
// peer's orderly end, or a short wait without a reset, is taken as a
// delivery.
class CloseWatch {
  public:
    enum class Verdict { Waiting, Delivered, Failed, TimedOut };

    // Takes a reading, none when the system cannot tell. The first one says
    // whether the system tells at all; where it does, a later reading of
    // none brings no news.
    Verdict read(const std::optional<SendReading>& reading);

    // Whether the system tells, and whether the last reading showed fewer
    // bytes left unacknowledged than any before, which starts the wait for
    // the next acknowledgement anew.
    bool told() const { return told_; }
    bool progressed() const { return progressed_; }

    // The peer reset the connection, judged by the last reading.
    Verdict reset() const;
    // The peer ended its side in order, judged by the last reading; where
    // the system tells, a reading of bytes still unsent waits on.
    Verdict peer_ended() const;
    // The wait ran out without progress.
    Verdict stalled() const;

  private:
    bool first_ = true;
    bool told_ = false;
    bool progressed_ = false;
    std::optional<SendReading> last_;
    std::optional<std::uint64_t> fewest_left_;
};

}  // namespace velmorant::platform
