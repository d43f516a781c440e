#include "app/services/ondevice/SystemOnDeviceAvailability.h"

#include "app/services/settings/LocalModelAddress.h"
#include "core/json/JsonMembers.h"

#include "core/providers/HttpExchange.h"

#include <QTimer>

namespace ww {

namespace {

// A model list is a few kilobytes; a server that sends more is not one to use.
constexpr qsizetype maxListBytes = 1024 * 1024;

} // namespace

SystemOnDeviceAvailability::SystemOnDeviceAvailability(std::shared_ptr<const LocalModelSetting> settings,
                                                       QPointer<QNetworkAccessManager> session, HostResolver resolve)
    : settings_(std::move(settings)), session_(std::move(session)), resolve_(std::move(resolve))
{
}

OnDeviceStatus SystemOnDeviceAvailability::status() const { return last_->status; }

QStringList SystemOnDeviceAvailability::models() const { return last_->models; }

bool SystemOnDeviceAvailability::leavesThisComputer() const
{
    return last_->elsewhere && last_->address == settings_->localModelAddress();
}

bool SystemOnDeviceAvailability::toldLeavesThisComputer() const
{
    return told_->elsewhere && told_->address == settings_->localModelAddress();
}

void SystemOnDeviceAvailability::markShown()
{
    if (last_->address == settings_->localModelAddress())
        *told_ = Told{last_->address, last_->elsewhere};
}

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
    const std::shared_ptr<Told> told = told_;
    const std::shared_ptr<OnDeviceAnswers> answers = answers_;
    const std::shared_ptr<const LocalModelSetting> settings = settings_;
    const QPointer<QNetworkAccessManager> session = session_;
    const HostResolver resolve = resolve_;
    Answer answer;
    answer.address = settings->localModelAddress();
    if (const std::optional<LocalModelAddressProblem> problem = localModelAddressProblem(answer.address)) {
        answer.status = OnDeviceStatus::unavailable(*problem == LocalModelAddressProblem::tooLong
                                                        ? OnDeviceUnavailableReason::addressTooLong
                                                        : OnDeviceUnavailableReason::notAnAddress);
    } else if (session) {
        const QUrl url = localModelEndpoint(answer.address, u"models");
        const LocalModelRoute route = co_await routeTo(url, resolve);
        answer.elsewhere = route.kind == LocalModelRoute::Kind::elsewhere;
        if (route.kind == LocalModelRoute::Kind::unresolved)
            answer.status = OnDeviceStatus::unavailable(OnDeviceUnavailableReason::nameNotResolved);
        const OnDeviceStatus nobody = OnDeviceStatus::unavailable(OnDeviceUnavailableReason::notEnabled);
        // A server may listen on one of the name's addresses alone, such as ::1 of localhost.
        for (qsizetype tried = 0; tried < route.addresses.size(); ++tried) {
            QNetworkRequest request = route.aimed(QNetworkRequest(url), tried);
            answer.status = co_await askForModels(std::move(request), session, &answer.models);
            if (answer.status != nobody)
                break;
        }
    }
    // A slow answer for an address changed meanwhile tells nothing of the one in use.
    if (answer.address == settings->localModelAddress()) {
        // A name found on another computer since the user was told it is on this one stays told so:
        // no text goes there before the user has been shown the warning.
        if (told->address != answer.address || !answer.elsewhere)
            *told = Told{answer.address, answer.elsewhere};
        *last = answer;
        emit answers->answered();
    }
    co_return answer.status;
}

QCoro::Task<OnDeviceStatus> SystemOnDeviceAvailability::askForModels(QNetworkRequest request,
                                                                     QPointer<QNetworkAccessManager> session,
                                                                     QStringList *models)
{
    RequestOptions{answerTime, {}}.applyTo(request);
    request.setRawHeader("Accept", "application/json");
    // The whole answer within the bound, not only each pause in it.
    CancellationSource bound;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&bound] { bound.cancel(); });
    timer.start(answerTime);
    std::optional<int> status;
    QByteArray body;
    try {
        // Each argument a named local: g++ 12 destroys a braced temporary of an awaiting expression twice.
        PreparedRequest get{request, {}, PreparedRequest::Method::get};
        const QString noKey;
        const CancellationToken withinBound = bound.token();
        const HttpResponse response = co_await send(std::move(get), session, noKey, withinBound);
        status = response.status;
        body = response.body;
    } catch (const ExchangeFailure &failure) {
        // No status: nothing answered, or not within the bound.
        status = failure.status();
        body = failure.body();
    } catch (const CorrectionError &) {
        // A redirect not followed, or a body beyond the exchange's own bound.
        co_return bound.isCancelled() ? statusOfReply(std::nullopt, {}, models)
                                      : OnDeviceStatus::unavailable(OnDeviceUnavailableReason::unsupported);
    }
    co_return statusOfReply(status, body.size() > maxListBytes ? QByteArray() : body, models);
}

} // namespace ww
