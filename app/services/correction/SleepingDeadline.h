#pragma once

#include "app/services/correction/CorrectionDeadline.h"

#include <chrono>

namespace ww {

// The deadline of the hotkey flow: one precise sleep on the monotonic clock, no polling.
class SleepingDeadline final : public CorrectionDeadline {
public:
    static constexpr std::chrono::milliseconds standardTimeout = std::chrono::seconds(60);

    explicit SleepingDeadline(std::chrono::milliseconds timeout = standardTimeout) : timeout_(timeout) {}

    std::chrono::milliseconds timeout() const { return timeout_; }

    QCoro::Task<> wait(CancellationToken cancel) override;

private:
    std::chrono::milliseconds timeout_;
};

} // namespace ww
