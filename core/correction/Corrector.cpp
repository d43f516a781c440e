/*
 * Checks an input, swaps its code for markers, asks the provider, and hands out an answer only
 * once it has passed the checks and the code is back in place. Corrector::correct starts run,
 * which calls ask at most twice, and ask sends at most twice, so one correction makes four sends
 * at the most. The protected text made at the start is used to the end: for the prompt, the length
 * bound, the cleaning and the restoring.
 */
#include "core/correction/Corrector.h"

#include "core/text/CodeProtection.h"
#include "core/text/TextWhitespace.h"

#include <QStringView>

#include <array>
#include <utility>

namespace ww {

namespace {

constexpr std::array<QStringView, 3> kCutOffReasons{u"length", u"max_tokens", u"model_context_window_exceeded"};
constexpr std::array<QStringView, 2> kRefusalReasons{u"refusal", u"content_filter"};

constexpr QStringView kMarkerWarning =
    u"\nYour previous response altered a protected code marker. Output every WORDWARDEN_CODE marker exactly as received.";

CorrectionError failure(QStringView message, RetryKind kind) { return CorrectionError(message.toString(), kind); }

template <std::size_t N>
bool isOneOf(const std::optional<QString> &reason, const std::array<QStringView, N> &reasons)
{
    // An answer without a finish reason matches neither list and goes on to the text checks.
    if (!reason)
        return false;
    for (const QStringView candidate : reasons) {
        if (*reason == candidate)
            return true;
    }
    return false;
}

// One ask: sent once, and once more at once when the first attempt fails as transient.
QCoro::Task<ProviderResponse> ask(std::shared_ptr<CorrectionProvider> provider, QString system, QString user,
                                  QString model, std::optional<double> temperature, CancellationToken cancel)
{
    for (int attempt = 0;; ++attempt) {
        // Looked at on each round, so a cancel that arrives during a failed first attempt also
        // stops the resend.
        if (cancel.isCancelled())
            throw CorrectionError::cancelled();
        try {
            // The prompts and the model id are copied, not moved, because a second attempt needs
            // them again.
            co_return co_await provider->correct(system, user, model, Corrector::maxOutputTokens, temperature, cancel);
        } catch (const OperationCancelled &) {
            throw CorrectionError::cancelled();
        } catch (const CorrectionError &error) {
            // Transient at attempt 0 goes round again; transient at attempt 1, or capacity at
            // attempt 0, is thrown on unchanged.
            if (attempt > 0 || error.retryKind() != RetryKind::transient)
                throw;
        }
    }
}

QCoro::Task<CorrectionResult> run(std::shared_ptr<CorrectionProvider> provider, PromptStrategy strategy,
                                  CorrectionInput input, ModelInfo model, CancellationToken cancel)
{
    if (provider->kind() != model.provider)
        throw failure(u"The selected model is unavailable for this provider.", RetryKind::invalidRequest);
    if (isBlank(input.text))
        throw failure(u"Text is required", RetryKind::invalidRequest);
    // Exactly 100,000 units still pass; a character stored as a surrogate pair counts as two.
    if (input.text.size() > Corrector::maxTextLength)
        throw failure(u"Text is too long. Limit corrections to 100,000 characters.", RetryKind::invalidRequest);

    const ProtectedText protectedText = CodeProtection::protect(input.text);
    QString system = strategy.system(input);
    const QString user = strategy.user(protectedText.text);
    const std::optional<double> temperature = model.supportsTemperature() ? std::optional(0.0) : std::nullopt;

    for (bool secondAsk = false;; secondAsk = true) {
        const ProviderResponse response = co_await ask(provider, system, user, model.id, temperature, cancel);
        // The finish reason comes before the text, as a cut-off answer can read like a complete
        // one.
        if (isOneOf(response.finishReason, kCutOffReasons))
            throw failure(u"The model response was cut off. No correction was applied.", RetryKind::transient);
        if (isOneOf(response.finishReason, kRefusalReasons))
            throw failure(u"The model declined to correct this text.", RetryKind::invalidRequest);
        // For a protected text of 200 units the bound is 4 * 200 + 1000 = 1800, so 1801 units
        // fail.
        if (response.text.size() > Corrector::maxAnswerLength(protectedText.text.size()))
            throw failure(u"The model returned a response far longer than the text. No correction was applied.",
                          RetryKind::transient);
        const QString cleaned = trimmedText(strategy.cleanOutput(response.text, protectedText.text));
        if (cleaned.isEmpty())
            throw failure(u"The model returned an empty correction.", RetryKind::transient);
        if (std::optional<QString> restored = CodeProtection::restore(cleaned, protectedText.spans)) {
            co_return CorrectionResult{std::move(*restored),
                                       {response.inputTokens, response.outputTokens, response.totalTokens},
                                       response.finishReason, response.requestId};
        }
        if (secondAsk)
            throw failure(u"The model could not preserve protected code. No correction was applied.", RetryKind::transient);
        // system lives outside the loop, so the second ask carries the warning; the throw above
        // keeps it from being added twice.
        system += kMarkerWarning;
    }
}

} // namespace

Corrector::Corrector(std::shared_ptr<CorrectionProvider> provider, PromptStrategy strategy)
    : provider_(std::move(provider)), strategy_(std::move(strategy))
{
}

QCoro::Task<CorrectionResult> Corrector::correct(CorrectionInput input, ModelInfo model, CancellationToken cancel) const
{
    // run takes its own copies of provider and strategy, which is why the task can outlive this
    // object.
    return run(provider_, strategy_, std::move(input), std::move(model), std::move(cancel));
}

} // namespace ww
