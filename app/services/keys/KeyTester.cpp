/*
 * Tests a key by sending a probe text through a corrector made with it and turning the way that
 * ends into a status. Exceptions from the correction do not leave the test; they become an invalid
 * or rejected status.
 */
#include "app/services/keys/KeyTester.h"

#include "core/correction/Models.h"
#include "core/text/TextWhitespace.h"

#include <optional>

namespace ww {

namespace {

// The order of the catalog decides which of a provider's models the key is tested with.
std::optional<ModelInfo> firstModelOf(Provider provider)
{
    for (const ModelInfo &model : Models::all()) {
        if (model.provider == provider)
            return model;
    }
    return std::nullopt;
}

// The engine's message without the key in it; the generic text when nothing is left.
QString shownMessage(const CorrectionError &error, const QString &key, const QString &genericFailure)
{
    // `key` must not be empty, as an empty search text would match at every position; test returns
    // early for that case. With key "abc", "bad key abc" becomes "bad key ***".
    QString message = error.message();
    message.replace(key, QStringLiteral("***"));
    const QString trimmed = trimmedText(message);
    return trimmed.isEmpty() ? genericFailure : trimmed;
}

} // namespace

QCoro::Task<KeyTestStatus> KeyTester::test(Provider provider, QString key, KeyTestContext context)
{
    if (key.isEmpty())
        co_return KeyTestStatus::invalid(context.keyRequired);
    const std::optional<ModelInfo> model = firstModelOf(provider);
    if (!model)
        co_return KeyTestStatus::invalid(context.genericFailure);

    // Stays empty when something other than a CorrectionError is thrown, which leads to the
    // generic text at the end.
    std::optional<CorrectionError> engineError;
    try {
        const std::shared_ptr<TextCorrecting> corrector = context.correctors->makeCorrector(provider, key);
        CorrectionInput input;
        input.text = probeText.toString();
        input.style = WritingStyle::grammar;
        // The corrected text is dropped: finishing without an exception is what proves the key.
        co_await corrector->correct(std::move(input), *model);
        co_return KeyTestStatus::valid();
    } catch (const CorrectionError &error) {
        engineError = error;
    } catch (...) {
    }
    // The user's words for a refused key, not the provider's status line.
    if (engineError && engineError->retryKind() == RetryKind::authentication)
        co_return KeyTestStatus::rejected(context.keyRejected);
    if (engineError)
        co_return KeyTestStatus::invalid(shownMessage(*engineError, key, context.genericFailure));
    co_return KeyTestStatus::invalid(context.genericFailure);
}

} // namespace ww
