// The correction run of the editor window and the offer of a free model after it failed.
#include "app/editor/MainViewModel.h"

#include "core/correction/Models.h"
#include "core/text/TextWhitespace.h"

namespace ww {

namespace {

// A deadline that notes whether it passed, so the editor can say the keyring did not answer in time.
class NotingDeadline final : public CorrectionDeadline {
public:
    explicit NotingDeadline(std::shared_ptr<CorrectionDeadline> deadline) : deadline_(std::move(deadline)) {}

    bool passed() const { return *passed_; }

    QCoro::Task<> wait(CancellationToken cancel) override
    {
        // The flag is shared: the wait may outlive this object's last owner but one.
        const std::shared_ptr<bool> passed = passed_;
        const std::shared_ptr<CorrectionDeadline> deadline = deadline_;
        co_await deadline->wait(cancel);
        if (!cancel.isCancelled())
            *passed = true;
    }

private:
    std::shared_ptr<CorrectionDeadline> deadline_;
    std::shared_ptr<bool> passed_ = std::make_shared<bool>(false);
};

} // namespace

QCoro::Task<> MainViewModel::correct()
{
    if (isLoading_ || readingKey_)
        co_return;
    if (isBlank(input_)) {
        setError(strings_.emptyInput);
        co_return;
    }
    std::optional<ModelInfo> model = Models::model(modelId_);
    if (!model)
        co_return;

    // The run keeps its own services, so it never reaches into a view model that went away.
    const QPointer<MainViewModel> self(this);
    const CancellationToken lifetime = lifetime_.token();
    // The keyring may wait on its unlock prompt, or never answer: never longer than the shortcut's
    // correction may take. The engine then takes as long as it takes.
    const auto keyDeadline = std::make_shared<NotingDeadline>(deps_.keyDeadline);
    setReadingKey(true);
    const ModelAccess access = co_await deps_.job->access(*model, keyDeadline, lifetime);
    if (!self)
        co_return;
    setReadingKey(false);
    switch (access.kind) {
    case ModelAccess::Kind::ready:
        break;
    case ModelAccess::Kind::onDeviceUnavailable: {
        const QString message = strings_.onDeviceUnavailable(access.onDeviceReason, access.serverAddress);
        setError(message);
        // A server that cannot be used fails as a request would: the history keeps it.
        if (access.onDeviceReason)
            deps_.job->record(deps_.job->notSentEntry(*model, style_, message));
        co_return;
    }
    case ModelAccess::Kind::keyMissing:
        setError(strings_.missingKey(strings_.providerName(model->provider)));
        co_return;
    case ModelAccess::Kind::keychainUnreadable:
        setError(keyDeadline->passed() ? strings_.keyringNoAnswer : strings_.keychainUnreadable);
        co_return;
    case ModelAccess::Kind::cancelled:
        co_return;
    }

    model = access.served(*model);
    setIsLoading(true);
    setError(std::nullopt);
    dropUnkeptReview();
    setReview(std::nullopt);
    setLastRun(std::nullopt);
    setFallbackModel(std::nullopt);

    const CorrectionJob::Request request{*model, access.key, input_, style_, requestLanguage()};
    deps_.sound->play(SoundEvent::processing);
    const std::shared_ptr<CorrectionDeadline> noDeadline;
    const CorrectionJob::Outcome ran = co_await deps_.job->run(request, noDeadline, lifetime);
    if (!self)
        co_return;

    if (ran.output) {
        CorrectionReview review = Review::make(request.text, ran.output->text);
        const auto edits = static_cast<std::int64_t>(review.edits.size());
        holdsUnkeptText_ = false;
        keptResult_.reset(); // the result is only here until it is copied or replaces the text
        setReview(std::move(review));
        setLastRun(CorrectionRun{model->id, ran.durationMs(), ran.output->inputTokens.value_or(0),
                                 ran.output->outputTokens.value_or(0)});
        reviewEntry_ = ran.succeeded(edits);
        reviewKept_ = false;
        deps_.job->record(*reviewEntry_);
        deps_.sound->play(SoundEvent::completed);
        setIsLoading(false);
        co_return;
    }

    setError(ran.failureMessage());
    deps_.job->record(ran.entry);
    chooseFallbackModel(ran.failure, *model);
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
