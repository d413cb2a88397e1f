/*
 * Implements the CloseWatch judgments. `read` fixes on the first call whether the system reports
 * at all, tracks the lowest unacknowledged count seen, and keeps the last real reading for
 * `reset`, `peer_ended` and `stalled`.
 */
#include "platform/close_watch.hpp"

namespace velmorant::platform {

using Verdict = CloseWatch::Verdict;

Verdict CloseWatch::read(const std::optional<SendReading>& reading) {
    if (first_) {
        first_ = false;
        told_ = reading.has_value();
    }
    // For example, readings of 10, 10 and then 4 progress only on the first and third; a missing
    // reading never progresses.
    progressed_ = reading && (!fewest_left_ || reading->unacknowledged < *fewest_left_);
    if (progressed_) {
        fewest_left_ = reading->unacknowledged;
    }
    if (reading) {
        // A missing reading keeps the previous one rather than erasing it.
        last_ = reading;
    }
    return last_ && last_->unacknowledged == 0 ? Verdict::Delivered : Verdict::Waiting;
}

// Once every byte is on the wire, the printer's acknowledgement and its
// reset are both a delivery.
Verdict CloseWatch::reset() const {
    return last_ && last_->unsent == 0 ? Verdict::Delivered : Verdict::Failed;
}

Verdict CloseWatch::peer_ended() const {
    if (!told_) {
        return Verdict::Delivered;
    }
    return last_ && last_->unsent == 0 ? Verdict::Delivered : Verdict::Waiting;
}

Verdict CloseWatch::stalled() const {
    return told_ ? Verdict::TimedOut : Verdict::Delivered;
}

}  // namespace velmorant::platform
