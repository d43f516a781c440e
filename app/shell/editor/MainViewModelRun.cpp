// The correction run of the editor window and the offer of a free model after it failed.
#include "app/shell/editor/MainViewModel.h"

#include "core/correction/Models.h"
#include "core/text/TextWhitespace.h"

namespace ww {

// Waits twice, first for access to the model, then for the correction; after each wait it checks
// that the view model still exists before touching a member.
QCoro::Task<> MainViewModel::correct()
{
    // readingKey_ covers the first wait and isLoading_ the second, so a call made during either
    // returns at once.
    if (isLoading_ || readingKey_)
        co_return;
    if (isBlank(input_)) {
        setError(strings_.emptyInput);
        co_return;
    }
    const std::optional<ModelInfo> model = Models::model(modelId_);
    if (!model)
        co_return;

    // The run keeps its own services, so it never reaches into a view model that went away.
    const QPointer<MainViewModel> self(this);
    const CancellationToken lifetime = lifetime_.token();
    const std::shared_ptr<CorrectionDeadline> noDeadline; // the editor waits as long as the keyring and the engine take
    readingKey_ = true;
    const ModelAccess access = co_await job_.access(*model, noDeadline, lifetime);
    if (!self)
        co_return;
    // Cleared before the switch, so that a refused access does not block the next attempt.
    readingKey_ = false;
    switch (access.kind) {
    case ModelAccess::Kind::ready:
        break;
    case ModelAccess::Kind::onDeviceUnavailable:
        setError(strings_.onDeviceUnavailable);
        co_return;
    case ModelAccess::Kind::keyMissing:
        setError(strings_.missingKey(strings_.providerName(model->provider)));
        co_return;
    case ModelAccess::Kind::keychainUnreadable:
        setError(strings_.keychainUnreadable);
        co_return;
    case ModelAccess::Kind::cancelled:
        co_return;
    }

    // The previous review and run are cleared only once access is ready; a missing key sets the
    // error and leaves them.
    setIsLoading(true);
    setError(std::nullopt);
    setReview(std::nullopt);
    setLastRun(std::nullopt);
    setFallbackModel(std::nullopt);

    const CorrectionJob::Request request{*model, access.key, input_, style_, requestLanguage()};
    deps_.sound->play(SoundEvent::processing);
    const CorrectionJob::Outcome ran = co_await job_.run(request, noDeadline, lifetime);
    if (!self)
        co_return;

    if (ran.output) {
        // Compared with the text that was sent, since input_ may have changed during the wait.
        CorrectionReview review = Review::make(request.text, ran.output->text);
        const auto edits = static_cast<std::int64_t>(review.edits.size());
        setReview(std::move(review));
        setLastRun(CorrectionRun{model->id, ran.durationMs(), ran.output->inputTokens.value_or(0),
                                 ran.output->outputTokens.value_or(0)});
        job_.record(ran.succeeded(edits));
        deps_.sound->play(SoundEvent::completed);
        setIsLoading(false);
        co_return;
    }

    setError(ran.failureMessage());
    job_.record(ran.entry);
    chooseFallbackModel(ran.failure, *model);
    setIsLoading(false);
}

void MainViewModel::chooseFallbackModel(const std::exception_ptr &error, const ModelInfo &failed)
{
    // Stays empty for an exception that is not a CorrectionError; empty equals neither retry kind,
    // so nothing is offered.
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
    // Only the first free model outside Provider::apple counts. With free models A and B, a
    // failure of B offers A, but a failure of A offers nothing.
    for (const ModelInfo &candidate : freeModels()) {
        if (candidate.provider == Provider::apple)
            continue;
        if (candidate.id != failed.id)
            setFallbackModel(candidate);
        return;
    }
}

QCoro::Task<> MainViewModel::retryWithFallbackModel()
{
    if (!fallbackModel_)
        co_return;
    // Copied because clearing the offer below destroys the model it came from; correct() then
    // reads the id from modelId_.
    const QString id = fallbackModel_->id;
    setModelId(id);
    deps_.settings->setModel(id);
    setFallbackModel(std::nullopt);
    co_await correct();
}

} // namespace ww
