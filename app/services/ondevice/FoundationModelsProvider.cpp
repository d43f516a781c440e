/*
 * Sends a correction to the on-device session and translates its outcome for the corrector. A
 * request passes an availability refresh and two length checks before the session sees it, so a
 * refused text never gets there. Refusals and session failures leave as CorrectionError, and the
 * answer's text and token counts are copied into a ProviderResponse.
 */
#include "app/services/ondevice/FoundationModelsProvider.h"

#include "app/services/ondevice/OnDeviceFailure.h"
#include "app/services/ondevice/OnDeviceReasonText.h"

namespace ww {

namespace {

// Runs without the provider object, which the corrector may drop mid-request.
QCoro::Task<ProviderResponse> ask(std::shared_ptr<OnDeviceSession> session,
                                  std::shared_ptr<OnDeviceAvailability> availability, Localizer localizer,
                                  QString serverAddress, QString system, QString user, std::optional<double> temperature,
                                  CancellationToken cancel)
{
    // Captures by reference, which holds because the localizer and the address are by-value
    // parameters kept in the coroutine's own frame.
    auto fail = [&](OnDeviceFailure::Kind kind) { return OnDeviceFailure(kind).correctionError(localizer, serverAddress); };
    // Availability is refreshed for each request, so a model that has gone away since the last one
    // is noticed here.
    const OnDeviceStatus status = co_await availability->refresh();
    if (const auto reason = status.unavailableReason())
        throw CorrectionError(onDeviceNotUsedText(localizer, *reason, serverAddress), RetryKind::invalidRequest);
    if (user.size() > OnDeviceFailure::maxPromptLength)
        throw fail(OnDeviceFailure::Kind::textTooLong);
    // The user text counts twice: 1000 units of instructions and 3000 of text weigh 7000. Sizes
    // are UTF-16 code units, not tokens. The text alone is checked first, so its own message takes
    // precedence.
    if (system.size() + 2 * user.size() > OnDeviceFailure::maxWeightedLength)
        throw fail(OnDeviceFailure::Kind::instructionsTooLong);

    OnDeviceAnswer answer;
    // Only OnDeviceFailure is translated. Other exceptions, a cancellation among them, leave
    // unchanged.
    try {
        answer = co_await session->respond(std::move(system), std::move(user), temperature, std::move(cancel));
    } catch (const OnDeviceFailure &failure) {
        throw failure.correctionError(localizer, serverAddress);
    }
    ProviderResponse response;
    response.text = std::move(answer.text);
    response.inputTokens = answer.inputTokens;
    response.outputTokens = answer.outputTokens;
    // A total is set only when both counts are known, since a sum with one missing would pass for
    // a complete figure.
    if (answer.inputTokens && answer.outputTokens)
        response.totalTokens = *answer.inputTokens + *answer.outputTokens;
    co_return response;
}

} // namespace

FoundationModelsProvider::FoundationModelsProvider(std::shared_ptr<OnDeviceSession> session,
                                                   std::shared_ptr<OnDeviceAvailability> availability,
                                                   Localizer localizer, QString serverAddress)
    : session_(std::move(session)), availability_(std::move(availability)), localizer_(std::move(localizer)),
      serverAddress_(std::move(serverAddress))
{
}

QCoro::Task<ProviderResponse> FoundationModelsProvider::correct(QString system, QString user, QString, std::int64_t,
                                                                std::optional<double> temperature,
                                                                CancellationToken cancel)
{
    // The coroutine gets copies of the members, including the shared pointers that keep the
    // session and the availability alive until it ends.
    return ask(session_, availability_, localizer_, serverAddress_, std::move(system), std::move(user), temperature, std::move(cancel));
}

} // namespace ww
