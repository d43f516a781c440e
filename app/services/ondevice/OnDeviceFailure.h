#pragma once

#include "app/services/localization/Localizer.h"
#include "core/correction/Correction.h"

#include <exception>

namespace ww {

// How a request to the on-device model failed.
class OnDeviceFailure : public std::exception {
public:
    enum class Kind {
        textTooLong,
        instructionsTooLong,
        contextSizeExceeded,
        guardrailViolation,
        unsupportedLanguage,
        rateLimited,
        unavailable,
        other,
    };

    // The longest user prompt the model takes, in UTF-16 units.
    static constexpr qsizetype maxPromptLength = 1200;
    // The longest system prompt plus twice the user prompt, in UTF-16 units.
    static constexpr qsizetype maxWeightedLength = 5000;

    explicit OnDeviceFailure(Kind kind) : kind_(kind) {}

    Kind kind() const noexcept { return kind_; }
    const char *what() const noexcept override { return "on-device model failure"; }

    // The engine's error for it. Only the two length messages follow the app language; the one of an
    // unavailable model names the server's address.
    CorrectionError correctionError(const Localizer &localizer, const QString &serverAddress) const;

    friend bool operator==(const OnDeviceFailure &a, const OnDeviceFailure &b) { return a.kind_ == b.kind_; }

private:
    Kind kind_;
};

} // namespace ww
