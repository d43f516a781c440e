#pragma once

#include "app/services/ondevice/LocalModelRoute.h"
#include "app/services/ondevice/OnDeviceAvailability.h"
#include "app/services/ondevice/OnDeviceFailure.h"
#include "app/services/ondevice/OnDeviceSession.h"
#include "core/providers/HttpExchange.h"

#include <QNetworkAccessManager>
#include <QPointer>

#include <memory>

namespace ww {

// One chat-completions request to the local model server: the instructions and the prompt as its
// two messages, the temperature when given, no key, to the address its host resolved to once
// (LocalModelRoute). Its failures as OnDeviceFailure (failureOf); a host that resolves to nothing is
// unavailable, and so is one that resolves elsewhere while `told`, the availability the user last
// saw, says the server is on this computer.
class LocalModelSession final : public OnDeviceSession {
public:
    // A model on a computer's processor may think for minutes: only a server silent this long fails.
    static constexpr std::chrono::milliseconds silenceTimeout{180000};

    LocalModelSession(QString address, QString model, QPointer<QNetworkAccessManager> session,
                      RequestOptions options = {silenceTimeout, {}}, HostResolver resolve = systemHostResolver(),
                      std::shared_ptr<const OnDeviceAvailability> told = nullptr);

    QCoro::Task<OnDeviceAnswer> respond(QString instructions, QString prompt, std::optional<double> temperature,
                                        CancellationToken cancel) override;

    // The request of one call, without sending it.
    PreparedRequest makeRequest(const QString &instructions, const QString &prompt,
                                std::optional<double> temperature) const;

    // A busy server (429, 503) is rateLimited, a refused connection unavailable, a text beyond the
    // model's context contextSizeExceeded, anything else other.
    static OnDeviceFailure::Kind failureOf(const ExchangeFailure &failure);

private:
    QString address_;
    QString model_;
    QPointer<QNetworkAccessManager> session_;
    RequestOptions options_;
    HostResolver resolve_;
    std::shared_ptr<const OnDeviceAvailability> told_;
};

} // namespace ww
