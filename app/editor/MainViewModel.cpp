/*
 * Holds the editor's state and announces each change, and builds the list of models the user can
 * pick from. Setters go through publish(), which stores the value first and then emits, so a slot
 * reads the new state. reload() takes the style from the settings at once, then starts a coroutine
 * that reads the keys and hands the answer to showModels(). That coroutine can outlive the object,
 * so it reaches back only through a QPointer and a read number. The correction run and the review
 * actions use the same fields and setters.
 */
#include "app/editor/MainViewModel.h"

#include "app/services/correction/job/ModelForKeys.h"
#include "app/services/correction/SleepingDeadline.h"
#include "core/correction/Corrector.h"
#include "core/correction/Models.h"
#include "core/review/LanguageDetector.h"
#include "core/text/TextWhitespace.h"

#include <algorithm>
#include <iterator>

namespace ww {

// Members are initialized in the order the header declares them, and deps_ comes after modelId_,
// style_ and strings_. Those three read from the parameter before it is moved; declaring deps_
// ahead of them would make them read a moved-from object.
MainViewModel::MainViewModel(MainDependencies deps, QObject *parent)
    : QObject(parent),
      modelId_(deps.settings->model()),
      style_(deps.settings->style()),
      strings_(deps.strings),
      deps_(std::move(deps))
{
    // correct() wraps this deadline and waits on it without a null check, so it has to be set from
    // here on.
    if (!deps_.keyDeadline)
        deps_.keyDeadline = std::make_shared<SleepingDeadline>();
    try {
        presets_ = deps_.presets->load();
    } catch (...) {
        // Presets that cannot be loaded leave an empty list, and the editor still opens.
        presets_.clear();
    }
}

// The copied timer has its own cancellation, apart from the lifetime token that key reads and
// corrections carry, so both are cancelled.
MainViewModel::~MainViewModel()
{
    lifetime_.cancel();
    if (copiedTask_)
        copiedTask_->cancel();
}

// Treats the text as typed by the user: "Hi" counts as unkept, blanks alone do not. Callers that
// put in other text must set holdsUnkeptText_ after this call, since it overwrites the flag.
void MainViewModel::setInput(const QString &input)
{
    holdsUnkeptText_ = !input.trimmed().isEmpty();
    publish(input_, input, &MainViewModel::inputChanged);
}

// keptResult_ without a value differs from any text, so a result never copied counts as unkept. If
// "teh cat" became "the cat", this is true until "the cat" is copied, and false once the edit is
// rejected and the result equals the input again.
bool MainViewModel::holdsUnkeptCorrection() const
{
    // Every edit rejected (or none found): the field already shows the result.
    return review_ && review_->finalText() != keptResult_ && review_->finalText() != input_;
}

void MainViewModel::setModelId(const QString &modelId)
{
    publish(modelId_, modelId, &MainViewModel::modelIdChanged);
}

void MainViewModel::setStyle(WritingStyle style)
{
    publish(style_, style, &MainViewModel::styleChanged);
}

void MainViewModel::setLanguagePreference(LanguagePreference preference)
{
    publish(languagePreference_, preference, &MainViewModel::languagePreferenceChanged);
}

void MainViewModel::setFallbackModel(std::optional<ModelInfo> model)
{
    publish(fallbackModel_, std::move(model), &MainViewModel::fallbackModelChanged);
}

void MainViewModel::setStrings(const MainStrings &strings)
{
    publish(strings_, strings, &MainViewModel::stringsChanged);
}

void MainViewModel::setError(std::optional<QString> error)
{
    publish(error_, std::move(error), &MainViewModel::errorChanged);
}

void MainViewModel::setReview(std::optional<CorrectionReview> review)
{
    // The history entry belongs to the review and goes with it, so kept edits must be recorded
    // before the review is removed. Publishing a changed review leaves the entry in place.
    if (!review)
        reviewEntry_.reset();
    publish(review_, std::move(review), &MainViewModel::reviewChanged);
}

void MainViewModel::setIsLoading(bool loading)
{
    publish(isLoading_, loading, &MainViewModel::isLoadingChanged);
}

void MainViewModel::setReadingKey(bool reading)
{
    publish(readingKey_, reading, &MainViewModel::isReadingKeyChanged);
}

void MainViewModel::setLastRun(std::optional<CorrectionRun> run)
{
    publish(lastRun_, std::move(run), &MainViewModel::lastRunChanged);
}

void MainViewModel::setIsCopied(bool copied)
{
    publish(isCopied_, copied, &MainViewModel::isCopiedChanged);
}

void MainViewModel::setPresets(std::vector<Preset> presets)
{
    publish(presets_, std::move(presets), &MainViewModel::presetsChanged);
}

void MainViewModel::setSelectedPresetId(std::optional<QUuid> id)
{
    publish(selectedPresetId_, id, &MainViewModel::selectedPresetIdChanged);
}

std::vector<ModelInfo> MainViewModel::modelsWhereFree(bool free) const
{
    std::vector<ModelInfo> models;
    std::copy_if(availableModels_.begin(), availableModels_.end(), std::back_inserter(models),
                 [free](const ModelInfo &model) { return model.isFree == free; });
    return models;
}

bool MainViewModel::canCorrect() const
{
    return !isLoading_ && !readingKey_ && !isBlank(input_);
}

std::optional<DetectedLanguage> MainViewModel::requestLanguage() const
{
    if (languagePreference_ == LanguagePreference::automatic) {
        // The corrector refuses a text over its limit at once; detecting it first would take seconds.
        if (input_.size() > Corrector::maxTextLength)
            return std::nullopt;
        return LanguageDetector::detect(input_);
    }
    // The optional is dereferenced unchecked: each preference other than automatic needs a
    // DetectedLanguage with the same raw value.
    return *fromRaw<DetectedLanguage>(rawValue(languagePreference_));
}

// Prices are per million tokens and belong to the model that ran, not the one picked now. At 3 for
// input and 15 for output, 2000 and 400 tokens give (6000 + 6000) / 1,000,000 = 0.012.
double MainViewModel::estimatedCost() const
{
    if (!lastRun_)
        return 0;
    const std::optional<ModelInfo> model = Models::model(lastRun_->modelId);
    if (!model || !model->cost)
        return 0;
    return (model->cost->input * static_cast<double>(lastRun_->inputTokens)
            + model->cost->output * static_cast<double>(lastRun_->outputTokens))
        / 1'000'000;
}

void MainViewModel::reload()
{
    setStyle(deps_.settings->style());
    // Two quick reloads take numbers 1 and 2; when read 1 answers, keyRead_ is already 2 and its
    // result is dropped.
    readEnabledProviders(QPointer(this), ++keyRead_, deps_.job->services().keys,
                         deps_.settings->onDeviceEnabled() ? deps_.job->services().onDevice : nullptr, lifetime_.token());
}

// Static, with parameters by value: the coroutine's frame owns what it uses across each co_await,
// even after the view model is gone.
QCoro::Task<> MainViewModel::readEnabledProviders(QPointer<MainViewModel> self, std::uint64_t read,
                                                  std::shared_ptr<APIKeyReading> keys,
                                                  std::shared_ptr<OnDeviceAvailability> onDevice, CancellationToken lifetime)
{
    // A read the editor's going cancelled ends as unreadable, and `self` is gone by then.
    std::optional<Models::EnabledProviders> enabled = co_await providersWithKeys(std::move(keys), lifetime);
    // Only while switched on is the model on this computer's server asked whether it serves.
    if (onDevice && !lifetime.isCancelled())
        co_await onDevice->refresh();
    if (self && self->keyRead_ == read)
        self->showModels(std::move(enabled));
}

void MainViewModel::showModels(std::optional<Models::EnabledProviders> withKeys)
{
    // A keyring that cannot be read leaves only the on-device model, and the stored choice as it is.
    Models::EnabledProviders enabled = withKeys.value_or(Models::EnabledProviders{});
    // This may change the stored model, so the picked model is read from the settings only after
    // it.
    if (withKeys)
        storeModelForProviders(*deps_.settings, enabled, *deps_.job->services().onDevice);
    enabled[Provider::apple] = offersOnDeviceModel(*deps_.settings, *deps_.job->services().onDevice);

    availableModels_ = Models::available(enabled);
    // The list is announced before the model id, so a listener that gets the new id already finds
    // the new list.
    emit availableModelsChanged();
    setModelId(deps_.settings->model());
}

} // namespace ww
