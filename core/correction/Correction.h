#pragma once

#include "core/correction/Enumerations.h"

#include <QString>

#include <cstdint>
#include <exception>
#include <optional>

namespace ww {

struct CorrectionInput {
    QString text; // exactly as selected or typed, untrimmed
    WritingStyle style = WritingStyle::grammar;
    std::optional<QString> customRules; // absent, empty or blank means none
    std::optional<DetectedLanguage> language; // absent means no hint

    friend bool operator==(const CorrectionInput &, const CorrectionInput &) = default;
};

struct CorrectionUsage {
    std::optional<std::int64_t> inputTokens;
    std::optional<std::int64_t> outputTokens;
    std::optional<std::int64_t> totalTokens;

    friend bool operator==(const CorrectionUsage &, const CorrectionUsage &) = default;
};

struct CorrectionResult {
    QString text;
    CorrectionUsage usage; // of the last provider answer
    std::optional<QString> finishReason;
    std::optional<QString> requestId;

    friend bool operator==(const CorrectionResult &, const CorrectionResult &) = default;
};

// The one error of the engine: a complete English sentence for the user and how it is classified.
class CorrectionError : public std::exception {
public:
    CorrectionError(QString message, RetryKind retryKind)
        : message_(std::move(message)), retryKind_(retryKind), what_(message_.toUtf8())
    {
    }

    // The one failure of a correction stopped by its caller.
    static CorrectionError cancelled() { return CorrectionError(QStringLiteral("Correction cancelled."), RetryKind::unknown); }

    const QString &message() const noexcept { return message_; }
    RetryKind retryKind() const noexcept { return retryKind_; }
    const char *what() const noexcept override { return what_.constData(); }

    friend bool operator==(const CorrectionError &a, const CorrectionError &b)
    {
        return a.message_ == b.message_ && a.retryKind_ == b.retryKind_;
    }

private:
    QString message_;
    RetryKind retryKind_;
    QByteArray what_;
};

} // namespace ww
