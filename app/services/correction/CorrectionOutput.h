#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace ww {

// What a correction of the application gives: the engine's text and its token counts, absent when
// the provider reported none.
struct CorrectionOutput {
    QString text;
    std::optional<std::int64_t> inputTokens;
    std::optional<std::int64_t> outputTokens;

    friend bool operator==(const CorrectionOutput &, const CorrectionOutput &) = default;
};

} // namespace ww
