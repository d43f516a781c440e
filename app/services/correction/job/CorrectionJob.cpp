/*
 * Carries one correction from the question of whether its model can run to a filled usage entry.
 * The key that access gives goes into the request for run, which fills the entry but leaves
 * recording it to the caller. Both are thin starters of free coroutines that take the services by
 * value, so their tasks do not refer to the job object. Refusals and failures come back as values:
 * a kind of access, or an exception pointer beside the entry.
 */
#include "app/services/correction/job/CorrectionJob.h"

#include "app/services/correction/CorrectionFailure.h"
#include "app/services/correction/CorrectionWithinDeadline.h"
#include "app/services/keys/KeyWithinDeadline.h"
#include "core/correction/Corrector.h"
#include "core/review/LanguageDetector.h"
#include "core/text/TextWhitespace.h"

#include <cmath>

namespace ww {

namespace {

QCoro::Task<ModelAccess> lookUpAccess(CorrectionJob::Services services, ModelInfo model,
                                      std::shared_ptr<CorrectionDeadline> deadline, CancellationToken cancel)
{
    // The on-device branch needs no key and does not use the deadline. The switch is checked
    // first, so refresh is not called while the model is switched off.
    if (model.provider == Provider::apple) {
        if (!services.settings->onDeviceEnabled())
            co_return ModelAccess{ModelAccess::Kind::onDeviceUnavailable, {}, {}};
        const std::shared_ptr<OnDeviceAvailability> onDevice = services.onDevice;
        const OnDeviceStatus status = co_await onDevice->refresh();
        // The refresh is not given the token, so a cancellation during it is noticed only here,
        // after it has ended.
        if (cancel.isCancelled())
            co_return ModelAccess{ModelAccess::Kind::cancelled, {}, {}};
        if (!status.isAvailable())
            co_return ModelAccess{ModelAccess::Kind::onDeviceUnavailable, {}, {}, status.unavailableReason(),
                                  onDevice->address()};
        co_return ModelAccess{ModelAccess::Kind::ready, {}, onDevice->modelName()};
    }
    // A starting value that both branches replace; it is needed because APIKeyLookup has no
    // default constructor.
    APIKeyLookup lookup = APIKeyLookup::unreadable();
    if (deadline)
        lookup = co_await apiKeyWithinDeadline(services.keys, model.provider, deadline, cancel);
    else
        lookup = co_await services.keys->apiKey(model.provider, cancel);
    // Must come before the kind is looked at: a cancelled look-up also gives unreadable and would
    // otherwise be reported as a keyring problem.
    if (cancel.isCancelled())
        co_return ModelAccess{ModelAccess::Kind::cancelled, {}, {}};
    switch (lookup.kind()) {
    case APIKeyLookup::Kind::found:
        co_return ModelAccess{ModelAccess::Kind::ready, lookup.key(), {}};
    case APIKeyLookup::Kind::missing:
        break;
    case APIKeyLookup::Kind::unreadable:
        co_return ModelAccess{ModelAccess::Kind::keychainUnreadable, {}, {}};
    }
    // Reached for missing alone, since the other two kinds have already returned.
    co_return ModelAccess{ModelAccess::Kind::keyMissing, {}, {}};
}

QCoro::Task<CorrectionJob::Outcome> correct(CorrectionJob::Services services, CorrectionJob::Request request,
                                      std::shared_ptr<CorrectionDeadline> deadline, CancellationToken cancel)
{
    CorrectionInput input;
    input.text = request.text;
    input.style = request.style;
    // Rules that are empty after trimming leave input.customRules unset.
    if (const QString rules = trimmedText(services.settings->customRules()); !rules.isEmpty())
        input.customRules = rules;
    input.language = request.language;

    CorrectionJob::Outcome result;
    UsageEntry &entry = result.entry;
    // This moment is also the start from which durationMs is measured.
    entry.timestamp = services.now();
    entry.provider = request.model.provider;
    entry.model = request.model.id;
    entry.style = request.style;
    // A text over the limit is refused by the corrector's first check: nothing may read it whole
    // before (the detection takes seconds over megabytes).
    if (request.language)
        entry.language = *request.language;
    else if (request.text.size() <= Corrector::maxTextLength)
        entry.language = LanguageDetector::detect(request.text);

    // Named, not temporaries of the awaiting expression: g++ 12 can destroy those twice.
    const std::shared_ptr<TextCorrecting> corrector =
        services.correctors->makeCorrector(request.model.provider, request.key);
    try {
        if (deadline)
            result.output = co_await correctWithinDeadline(corrector, input, request.model, deadline, cancel);
        else
            result.output = co_await corrector->correct(input, request.model, cancel);
    } catch (...) {
        // Keeps whatever was thrown, a timeout or a cancellation included, so the caller can still
        // tell them apart by rethrowing it.
        result.failure = std::current_exception();
    }

    // The correction only: neither the reading before it nor what the road does with its answer.
    const std::int64_t elapsed = std::llround(services.now() - entry.timestamp);
    // The clock counts from 1970 and may be set back during a correction: a start at 5000 and an
    // end at 4200 give -800, which is stored as 0.
    entry.durationMs = elapsed < 0 ? 0 : elapsed;
    if (result.output) {
        entry.success = true;
        entry.inputTokens = result.output->inputTokens;
        entry.outputTokens = result.output->outputTokens;
    } else {
        entry.inputTokens = 0;
        entry.outputTokens = 0;
        entry.error = correctionFailureMessage(result.failure);
    }
    co_return result;
}

} // namespace

// Id and name change together, and the other fields stay as chosen. `chosen` is a copy, so the
// caller's model is untouched; with an empty servedModel an apple model also comes back as it was.
ModelInfo ModelAccess::served(ModelInfo chosen) const
{
    if (chosen.provider == Provider::apple && !servedModel.isEmpty()) {
        chosen.id = servedModel;
        chosen.name = servedModel;
    }
    return chosen;
}

// Counts each edit found as accepted too: 3 edits give 3 detected and 3 accepted. It works on a
// copy, so the outcome's own entry keeps its state.
UsageEntry CorrectionJob::Outcome::succeeded(std::int64_t edits) const
{
    UsageEntry success = entry;
    success.detectedEdits = edits;
    success.acceptedEdits = edits;
    return success;
}

CorrectionJob::CorrectionJob(Services services) : services_(std::move(services)) {}

QCoro::Task<ModelAccess> CorrectionJob::access(ModelInfo model, std::shared_ptr<CorrectionDeadline> deadline,
                                               CancellationToken cancel) const
{
    return lookUpAccess(services_, std::move(model), std::move(deadline), std::move(cancel));
}

QCoro::Task<CorrectionJob::Outcome> CorrectionJob::run(Request request, std::shared_ptr<CorrectionDeadline> deadline,
                                                 CancellationToken cancel) const
{
    return correct(services_, std::move(request), std::move(deadline), std::move(cancel));
}

// Only builds the entry; passing it to record is left to the caller. Duration and tokens are 0
// because no corrector was called.
UsageEntry CorrectionJob::notSentEntry(const ModelInfo &model, WritingStyle style, QString message) const
{
    UsageEntry entry;
    entry.timestamp = services_.now();
    entry.provider = model.provider;
    entry.model = model.id;
    entry.style = style;
    entry.success = false;
    entry.durationMs = 0;
    entry.inputTokens = 0;
    entry.outputTokens = 0;
    entry.error = std::move(message);
    return entry;
}

void CorrectionJob::record(const UsageEntry &entry) const
{
    try {
        services_.usage->record(entry);
    } catch (...) {
        // The history is a record, not part of the correction.
    }
}

// `recorded` tells the store which entry to replace. An exception is swallowed, so the caller does
// not learn that the amendment failed.
void CorrectionJob::amend(const UsageEntry &recorded, const UsageEntry &amended) const
{
    try {
        services_.usage->amend(recorded, amended);
    } catch (...) {
    }
}

} // namespace ww
