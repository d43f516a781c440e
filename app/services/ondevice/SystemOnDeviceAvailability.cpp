#include "app/services/ondevice/SystemOnDeviceAvailability.h"

#include "app/services/settings/LocalModelAddress.h"
#include "core/json/JsonMembers.h"

#include <QCoroNetworkReply>
#include <QNetworkReply>
#include <QTimer>

namespace ww {

namespace {

// A model list is a few kilobytes; a server that sends more is not one to use.
constexpr qsizetype maxListBytes = 1024 * 1024;

} // namespace

SystemOnDeviceAvailability::SystemOnDeviceAvailability(std::shared_ptr<const LocalModelSetting> settings,
                                                       QPointer<QNetworkAccessManager> session)
    : settings_(std::move(settings)), session_(std::move(session))
{
}

OnDeviceStatus SystemOnDeviceAvailability::status() const { return last_->status; }

QStringList SystemOnDeviceAvailability::models() const { return last_->models; }

QString SystemOnDeviceAvailability::modelName() const
{
    const QStringList &listed = last_->models;
    const QString chosen = settings_->localModel();
    if (!chosen.isEmpty() && (listed.isEmpty() || listed.contains(chosen)))
        return chosen;
    return listed.isEmpty() ? QString() : listed.front();
}

OnDeviceStatus SystemOnDeviceAvailability::statusOfReply(std::optional<int> httpStatus, const QByteArray &body,
                                                         QStringList *models)
{
    models->clear();
    if (!httpStatus)
        return OnDeviceStatus::unavailable(OnDeviceUnavailableReason::notEnabled);
    const std::optional<Json> json = *httpStatus == 200 ? json::parseObject(body) : std::nullopt;
    const auto data = json ? json->find("data") : Json::const_iterator();
    if (!json || data == json->end() || !data->is_array())
        return OnDeviceStatus::unavailable(OnDeviceUnavailableReason::unsupported);
    for (const Json &model : *data) {
        if (!model.is_object())
            continue;
        if (const std::optional<QString> id = json::stringMember(model, "id"); id && !id->trimmed().isEmpty())
            models->append(*id);
    }
    if (models->isEmpty())
        return OnDeviceStatus::unavailable(OnDeviceUnavailableReason::modelNotReady);
    return OnDeviceStatus::available();
}

QCoro::Task<OnDeviceStatus> SystemOnDeviceAvailability::refresh()
{
    // Copies: nothing of this object is used once the request is on its way.
    const std::shared_ptr<Answer> last = last_;
    const QUrl url = localModelEndpoint(settings_->localModelAddress(), u"models");
    const QPointer<QNetworkAccessManager> session = session_;
    Answer answer;
    if (!url.isEmpty() && session) {
        QNetworkRequest request(url);
        request.setTransferTimeout(static_cast<int>(answerTime.count()));
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
        request.setRawHeader("Accept", "application/json");
        std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> reply(session->get(request),
                                                                        [](QNetworkReply *r) { r->deleteLater(); });
        // The whole answer within the bound, not only each pause in it.
        QTimer::singleShot(answerTime, reply.get(), [r = reply.get()] { r->abort(); });
        QObject::connect(reply.get(), &QIODevice::readyRead, reply.get(), [r = reply.get()] {
            if (r->bytesAvailable() > maxListBytes)
                r->abort();
        });
        co_await qCoro(reply.get()).waitForFinished();
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        const bool answered = status.isValid() && reply->error() != QNetworkReply::OperationCanceledError;
        const QByteArray body = answered ? reply->read(maxListBytes + 1) : QByteArray();
        answer.status = statusOfReply(answered ? std::optional<int>(status.toInt()) : std::nullopt,
                                      body.size() > maxListBytes ? QByteArray() : body, &answer.models);
    }
    *last = answer;
    co_return answer.status;
}

} // namespace ww
