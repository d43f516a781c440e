#pragma once

#include "app/services/correction/CorrectionDeadline.h"
#include "app/services/correction/CorrectionOutput.h"
#include "app/services/correction/CorrectorMaking.h"
#include "app/services/correction/UsageRecording.h"
#include "app/services/keys/APIKeyReading.h"
#include "app/services/ondevice/OnDeviceAvailability.h"
#include "app/services/settings/SettingsStore.h"
#include "core/async/Cancellation.h"
#include "core/correction/ModelInfo.h"
#include "core/storage/UsageEntry.h"

#include <QCoroTask>
#include <QString>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace ww {

// Whether a model can run now, and with which key.
struct ModelAccess {
    enum class Kind {
        ready,
        onDeviceUnavailable, // switched off in the settings, or not ready on this system
        keyMissing, // no key stored for the provider
        keychainUnreadable, // the keyring is locked, not running or did not answer in time
        cancelled, // the request was cancelled while the key was looked up
    };
    Kind kind = Kind::ready;
    QString key; // when ready: the provider's key; empty for the on-device model
    QString servedModel; // when ready for the on-device model: the server's own name of it, if known
    // When onDeviceUnavailable: why its server cannot be used (absent while switched off), and its address.
    std::optional<OnDeviceUnavailableReason> onDeviceReason;
    QString serverAddress;

    // The model the correction goes to: for the on-device model the server's, under its own name,
    // so that the card, the review and the history show it; any other model as chosen.
    ModelInfo served(ModelInfo chosen) const;
};

// One correction as the shortcut and the editor window both run it: the on-device switch or the
// provider's key, the request with the custom rules, the corrector's call timed, and its usage
// entry. Each road keeps the rest: which model, the deadline, what it shows and when it records.
// Its operations hold their own copies of the services, so the road may go away while one runs.
class CorrectionJob {
public:
    struct Services {
        std::shared_ptr<CorrectorMaking> correctors;
        std::shared_ptr<APIKeyReading> keys;
        std::shared_ptr<CorrectionSettings> settings; // the on-device switch and the custom rules
        std::shared_ptr<OnDeviceAvailability> onDevice;
        std::shared_ptr<UsageRecording> usage;
        std::function<double()> now; // milliseconds since 1970
    };

    // What to correct: the text exactly as the road took it, and how.
    struct Request {
        ModelInfo model;
        QString key;
        QString text;
        WritingStyle style = WritingStyle::grammar;
        // Sent with the text when given; otherwise none is sent and the detector's guess is recorded.
        std::optional<DetectedLanguage> language;
    };

    // How a correction ended. Exactly one of `output` and `failure` is set.
    struct Outcome {
        std::optional<CorrectionOutput> output;
        std::exception_ptr failure;
        // The usage entry: a failure's whole, a success's without its edit counts (see `succeeded`).
        UsageEntry entry;

        // The correction only, never negative.
        std::int64_t durationMs() const { return entry.durationMs; }
        // The engine's message, the fixed text of a passed deadline, or the error's description.
        QString failureMessage() const { return entry.error.value_or(QString()); }

        // The success entry, with the edits the road's review found.
        UsageEntry succeeded(std::int64_t edits) const;
    };

    explicit CorrectionJob(Services services);

    // What the job runs over, for a road's own use of the same key store, on-device model and clock.
    const Services &services() const { return services_; }

    // With a deadline the key store is waited for no longer than it: one that has not answered by
    // then counts as unreadable. Without one, as long as the store takes.
    QCoro::Task<ModelAccess> access(ModelInfo model, std::shared_ptr<CorrectionDeadline> deadline,
                                    CancellationToken cancel) const;
    // With a deadline the correction is raced against it (CorrectionTimedOut); without one it takes
    // as long as the engine does. Never throws.
    QCoro::Task<Outcome> run(Request request, std::shared_ptr<CorrectionDeadline> deadline, CancellationToken cancel) const;
    // Attempted once; a failing history is not the user's concern and is dropped.
    void record(const UsageEntry &entry) const;
    // The entry of a correction that failed before it was sent, now, with the message it showed.
    UsageEntry notSentEntry(const ModelInfo &model, WritingStyle style, QString message) const;
    // Puts `amended` in the place of the entry recorded before; attempted once, as a record.
    void amend(const UsageEntry &recorded, const UsageEntry &amended) const;

private:
    Services services_;
};

} // namespace ww
