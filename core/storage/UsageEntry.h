#pragma once

#include "core/correction/Enumerations.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace ww {

// One attempted correction in the usage history.
struct UsageEntry {
    double timestamp = 0; // milliseconds since 1970, may carry a fraction
    Provider provider = Provider::openai;
    QString model; // a catalog id or any other string
    std::optional<std::int64_t> inputTokens;
    std::optional<std::int64_t> outputTokens;
    std::int64_t durationMs = 0;
    bool success = false;
    std::optional<QString> error; // the failure message
    std::optional<WritingStyle> style;
    std::optional<DetectedLanguage> language;
    std::optional<std::int64_t> detectedEdits; // edits the review found
    std::optional<std::int64_t> acceptedEdits;

    friend bool operator==(const UsageEntry &, const UsageEntry &) = default;
};

} // namespace ww
