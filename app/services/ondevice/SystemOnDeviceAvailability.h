#pragma once

#include "app/services/ondevice/LocalModelRoute.h"
#include "app/services/ondevice/OnDeviceAvailability.h"
#include "app/services/settings/SettingsStore.h"

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QPointer>
#include <QStringList>

#include <chrono>
#include <memory>
#include <optional>

namespace ww {

// The model on this computer: a local model server that speaks the OpenAI API at the address of the
// settings. Its list of models (GET <address>/models, no key) tells the availability: a listed model
// is available; no answer there is notEnabled (no server runs); an answer without a model is
// modelNotReady; any other answer (a redirect elsewhere or too many of them, a list beyond its bound)
// unsupported; an address that cannot be used or a name that resolves to nothing says why. The host
// is resolved once per refresh (LocalModelRoute), and each checked address is asked in turn, each
// within `answerTime`, until a server answers.
class SystemOnDeviceAvailability final : public OnDeviceAvailability {
public:
    static constexpr std::chrono::milliseconds answerTime{1000};

    SystemOnDeviceAvailability(std::shared_ptr<const LocalModelSetting> settings, QPointer<QNetworkAccessManager> session,
                               HostResolver resolve = systemHostResolver());

    // notEnabled until the first answer.
    OnDeviceStatus status() const override;
    QCoro::Task<OnDeviceStatus> refresh() override;
    // The model chosen in the settings while the server lists it, else the first listed.
    QString modelName() const override;

    // The server's models as it last listed them.
    QStringList models() const override;
    bool leavesThisComputer() const override;
    bool toldLeavesThisComputer() const override;
    void markShown() override;
    std::shared_ptr<OnDeviceAnswers> answers() const override { return answers_; }
    QString address() const override { return settings_->localModelAddress(); }
    const HostResolver &resolver() const { return resolve_; }

    // The availability a reply to the model list tells: its status (absent when no server answered)
    // and body. Gives the listed model ids through `models`.
    static OnDeviceStatus statusOfReply(std::optional<int> httpStatus, const QByteArray &body, QStringList *models);

private:
    // Gives the models through `models`.
    static QCoro::Task<OnDeviceStatus> askForModels(QNetworkRequest request, QPointer<QNetworkAccessManager> session,
                                                    QStringList *models);

    struct Answer {
        OnDeviceStatus status = OnDeviceStatus::unavailable(OnDeviceUnavailableReason::notEnabled);
        QStringList models;
        QString address; // the one asked
        bool elsewhere = false; // it resolved to another computer
    };

    std::shared_ptr<const LocalModelSetting> settings_;
    QPointer<QNetworkAccessManager> session_;
    HostResolver resolve_;
    // Where the user was told the text of `address` goes.
    struct Told {
        QString address;
        bool elsewhere = false;
    };

    // Shared with a refresh in flight, which may outlive this object.
    std::shared_ptr<Answer> last_ = std::make_shared<Answer>();
    std::shared_ptr<Told> told_ = std::make_shared<Told>();
    std::shared_ptr<OnDeviceAnswers> answers_ = std::make_shared<OnDeviceAnswers>();
};

} // namespace ww
