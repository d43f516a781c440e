// The correction run of the editor window and the offer of a free model after it failed.
#include "app/shell/editor/MainViewModel.h"

#include "app/flow/correction/CorrectionFailure.h"
#include "core/correction/Models.h"
#include "core/text/TextWhitespace.h"

#include <cmath>

namespace ww {

QCoro::Task<> MainViewModel::correct()
{
    if (isLoading_ || readingKey_)
        co_return;
    if (isBlank(input_)) {
        setError(strings_.emptyInput);
        co_return;
    }
    const std::optional<ModelInfo> model = Models::model(modelId_);
    if (!model)
        co_return;

    QString key;
    if (model->provider == Provider::apple) {
        if (!deps_.settings->onDeviceEnabled() || !deps_.onDevice->status().isAvailable()) {
            setError(strings_.onDeviceUnavailable);
            co_return;
        }
    } else {
        const QPointer<MainViewModel> reader(this);
        const std::shared_ptr<APIKeyReading> keys = deps_.keys;
        readingKey_ = true;
        const APIKeyLookup lookup = co_await keys->apiKey(model->provider, lifetime_.token());
        if (!reader)
            co_return;
        readingKey_ = false;
        key = lookup.key();
        if (key.isEmpty()) {
            setError(strings_.missingKey(strings_.providerName(model->provider)));
            co_return;
        }
    }

    setIsLoading(true);
    setError(std::nullopt);
    setReview(std::nullopt);
    setLastRun(std::nullopt);
    setFallbackModel(std::nullopt);

    CorrectionInput request;
    request.text = input_;
    request.style = style_;
    const QString rules = trimmedText(deps_.settings->customRules());
    if (!rules.isEmpty())
        request.customRules = rules;
    request.language = requestLanguage();

    const double start = deps_.now();
    deps_.sound->play(SoundEvent::processing);

    // The run keeps its own services, so it never reaches into a view model that went away.
    const std::shared_ptr<TextCorrecting> corrector = deps_.correctors->makeCorrector(model->provider, key);
    const QPointer<MainViewModel> self(this);
    std::optional<CorrectionOutput> output;
    std::exception_ptr failure;
    try {
        output = co_await corrector->correct(request, *model, lifetime_.token());
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;

    UsageEntry entry;
    entry.timestamp = start;
    entry.provider = model->provider;
    entry.model = model->id;
    entry.style = request.style;
    entry.language = request.language;

    if (output) {
        const std::int64_t durationMs = elapsedMilliseconds(start);
        CorrectionReview review = Review::make(request.text, output->text);
        const auto edits = static_cast<std::int64_t>(review.edits.size());
        setReview(std::move(review));
        setLastRun(CorrectionRun{model->id, durationMs, output->inputTokens.value_or(0), output->outputTokens.value_or(0)});
        entry.inputTokens = output->inputTokens;
        entry.outputTokens = output->outputTokens;
        entry.durationMs = durationMs;
        entry.success = true;
        entry.detectedEdits = edits;
        entry.acceptedEdits = edits;
        try {
            deps_.usage->record(entry);
        } catch (...) {
        }
        deps_.sound->play(SoundEvent::completed);
        setIsLoading(false);
        co_return;
    }

    const QString message = correctionFailureMessage(failure);
    setError(message);
    entry.inputTokens = 0;
    entry.outputTokens = 0;
    entry.durationMs = elapsedMilliseconds(start);
    entry.success = false;
    entry.error = message;
    try {
        deps_.usage->record(entry);
    } catch (...) {
    }
    chooseFallbackModel(failure, *model);
    setIsLoading(false);
}

void MainViewModel::chooseFallbackModel(const std::exception_ptr &error, const ModelInfo &failed)
{
    std::optional<RetryKind> kind;
    try {
        std::rethrow_exception(error);
    } catch (const CorrectionError &correctionError) {
        kind = correctionError.retryKind();
    } catch (...) {
    }
    if (kind != RetryKind::transient && kind != RetryKind::capacity)
        return;
    if (failed.provider == Provider::apple)
        return;
    for (const ModelInfo &candidate : freeModels()) {
        if (candidate.provider == Provider::apple)
            continue;
        if (candidate.id != failed.id)
            setFallbackModel(candidate);
        return;
    }
}

std::int64_t MainViewModel::elapsedMilliseconds(double since) const
{
    const std::int64_t elapsed = std::llround(deps_.now() - since);
    return elapsed < 0 ? 0 : elapsed;
}

QCoro::Task<> MainViewModel::retryWithFallbackModel()
{
    if (!fallbackModel_)
        co_return;
    const QString id = fallbackModel_->id;
    setModelId(id);
    deps_.settings->setModel(id);
    setFallbackModel(std::nullopt);
    co_await correct();
}

} // namespace ww
