#pragma once

#include <QString>

#include <cstdint>

namespace ww {

// The facts of one successful correction, shown with its review.
struct CorrectionRun {
    QString modelId;
    std::int64_t durationMs = 0; // never negative
    std::int64_t inputTokens = 0; // 0 when the provider reported none
    std::int64_t outputTokens = 0;

    friend bool operator==(const CorrectionRun &, const CorrectionRun &) = default;
};

} // namespace ww
