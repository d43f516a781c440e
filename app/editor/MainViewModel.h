#pragma once

#include "app/services/correction/job/CorrectionJob.h"
#include "app/services/correction/CorrectionRun.h"
#include "app/editor/MainDependencies.h"
#include "app/editor/MainStrings.h"
#include "core/async/Cancellation.h"
#include "core/async/Spawn.h"
#include "core/correction/ModelInfo.h"
#include "core/correction/Models.h"
#include "core/review/Review.h"
#include "core/storage/Preset.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUuid>

#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <vector>

namespace ww {

// The state of the editor window: the text, the picked model, style, language and preset, the
// correction run with its free-model fallback, and the review with its actions. Lives on the main
// thread; every assignment of a published value announces it, also when it is unchanged.
class MainViewModel final : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds copiedDuration{2000};

    explicit MainViewModel(MainDependencies deps, QObject *parent = nullptr);
    ~MainViewModel() override;

    // Published state.
    const QString &input() const { return input_; }
    const std::optional<QString> &error() const { return error_; }
    const std::optional<CorrectionReview> &review() const { return review_; }
    bool isLoading() const { return isLoading_; }
    // A correction waits for its key from the keyring.
    bool isReadingKey() const { return readingKey_; }
    const std::optional<ModelInfo> &fallbackModel() const { return fallbackModel_; }
    const std::optional<CorrectionRun> &lastRun() const { return lastRun_; }
    bool isCopied() const { return isCopied_; }
    // The editor holds text the user typed that neither a copy nor a correction has kept.
    bool holdsUnkeptText() const { return holdsUnkeptText_; }
    // The review shows a result, with the user's choices, that neither a copy, Replace Text nor
    // another application holds.
    bool holdsUnkeptCorrection() const;
    const QString &modelId() const { return modelId_; }
    WritingStyle style() const { return style_; }
    LanguagePreference languagePreference() const { return languagePreference_; }
    const std::vector<Preset> &presets() const { return presets_; }
    const std::optional<QUuid> &selectedPresetId() const { return selectedPresetId_; }
    const std::vector<ModelInfo> &availableModels() const { return availableModels_; }
    const MainStrings &strings() const { return strings_; }
    const MainDependencies &deps() const { return deps_; }

    void setInput(const QString &input);
    void setModelId(const QString &modelId);
    void setStyle(WritingStyle style);
    void setLanguagePreference(LanguagePreference preference);
    void setFallbackModel(std::optional<ModelInfo> model);
    void setStrings(const MainStrings &strings);

    // Set by the application right after creation.
    std::function<void()> onOpenSettings = [] {};
    std::function<void()> onOpenKeySettings = [] {}; // the settings, at the API keys
    std::function<void()> onOpenHelp = [] {};

    // Derived values.
    std::vector<ModelInfo> paidModels() const { return modelsWhereFree(false); }
    std::vector<ModelInfo> freeModels() const { return modelsWhereFree(true); }
    bool canCorrect() const;
    std::optional<DetectedLanguage> requestLanguage() const;
    double estimatedCost() const;
    double lastRunCost() const { return estimatedCost(); }

    // Re-reads the style from the settings, and rebuilds the model list from the stored keys and
    // the on-device model (with the picked model from the settings) once the key store answers.
    void reload();

    // Runs one correction of the text as typed; returns at once while a run is going.
    QCoro::Task<> correct();
    // Switches to the offered free model, stores it as the default and runs again.
    QCoro::Task<> retryWithFallbackModel();

    void savePreset(const QString &name);
    void deletePreset();
    void selectPreset(std::optional<QUuid> id);

    void toggleEdit(const QString &id);
    void setAllEdits(bool accepted);
    void copyAccepted();
    void replaceInput();
    void restoreOriginal();
    void clear();
    // The window lets its review go (Quit): one kept nowhere counts no kept edits in the history.
    void dropUnkeptReview();
    void showReview(const CorrectionReview &review, std::optional<CorrectionRun> run = std::nullopt);

signals:
    void inputChanged();
    void errorChanged();
    void reviewChanged();
    void isLoadingChanged();
    void isReadingKeyChanged();
    void fallbackModelChanged();
    void lastRunChanged();
    void isCopiedChanged();
    void modelIdChanged();
    void styleChanged();
    void languagePreferenceChanged();
    void presetsChanged();
    void selectedPresetIdChanged();
    void availableModelsChanged();
    void stringsChanged();

private:
    template <typename T, typename Value>
    void publish(T &field, Value &&value, void (MainViewModel::*changed)())
    {
        field = std::forward<Value>(value);
        emit(this->*changed)();
    }

    std::vector<ModelInfo> modelsWhereFree(bool free) const;
    void setError(std::optional<QString> error);
    void setReview(std::optional<CorrectionReview> review);
    void setIsLoading(bool loading);
    void setReadingKey(bool reading);
    void setLastRun(std::optional<CorrectionRun> run);
    void setIsCopied(bool copied);
    void setPresets(std::vector<Preset> presets);
    void setSelectedPresetId(std::optional<QUuid> id);

    // `onDevice` is asked anew when given.
    static QCoro::Task<> readEnabledProviders(QPointer<MainViewModel> self, std::uint64_t read,
                                              std::shared_ptr<APIKeyReading> keys,
                                              std::shared_ptr<OnDeviceAvailability> onDevice, CancellationToken lifetime);
    void showModels(std::optional<Models::EnabledProviders> withKeys);
    void recordKeptEdits(std::int64_t kept);
    void chooseFallbackModel(const std::exception_ptr &error, const ModelInfo &failed);
    static QCoro::Task<> resetCopiedLater(QPointer<MainViewModel> self, CancellationToken cancel);

    QString input_;
    std::optional<QString> error_;
    std::optional<CorrectionReview> review_;
    bool isLoading_ = false;
    std::optional<ModelInfo> fallbackModel_;
    std::optional<CorrectionRun> lastRun_;
    bool isCopied_ = false;
    QString modelId_;
    WritingStyle style_;
    LanguagePreference languagePreference_ = LanguagePreference::automatic;
    std::vector<Preset> presets_;
    std::optional<QUuid> selectedPresetId_;
    std::vector<ModelInfo> availableModels_;
    MainStrings strings_;
    MainDependencies deps_;
    std::optional<TaskHandle<void>> copiedTask_;
    // Cancelled when the model goes away, so a correction in flight stops with it.
    CancellationSource lifetime_;
    std::uint64_t keyRead_ = 0;  // a later reload() drops an earlier read's answer
    bool readingKey_ = false;    // a correction waits for its key
    bool holdsUnkeptText_ = false;
    // The history's entry of this window's run whose review is shown, as last written; none for the
    // shortcut's review, whose entry counts what it wrote into the other application.
    std::optional<UsageEntry> reviewEntry_;
    bool reviewKept_ = false; // a copy or Replace Text kept edits of it
    // The review's result as it was last copied or written into another application.
    std::optional<QString> keptResult_;
};

} // namespace ww
