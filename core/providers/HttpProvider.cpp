#include "core/providers/HttpProvider.h"

namespace ww {

HttpProvider::HttpProvider(QString apiKey, QNetworkAccessManager *session, RequestOptions options,
                           ReplyParser parseReply)
    : apiKey_(std::move(apiKey)), session_(session), options_(std::move(options)), parseReply_(parseReply)
{
}

QNetworkRequest HttpProvider::newRequest(const QUrl &url) const
{
    QNetworkRequest request(url);
    options_.applyTo(request);
    return request;
}

namespace {
QCoro::Task<ProviderResponse> exchange(PreparedRequest request, QPointer<QNetworkAccessManager> session,
                                       QString apiKey, CancellationToken cancel, HttpProvider::ReplyParser parseReply)
{
    const HttpResponse response =
        co_await send(std::move(request), std::move(session), std::move(apiKey), std::move(cancel));
    co_return parseReply(response);
}
} // namespace

QCoro::Task<ProviderResponse> HttpProvider::correct(QString system, QString user, QString model,
                                                    std::int64_t maxTokens, std::optional<double> temperature,
                                                    CancellationToken cancel)
{
    // The exchange gets copies of everything: nothing of this object is used once it suspends.
    co_return co_await exchange(makeRequest(system, user, model, maxTokens, temperature), session_, apiKey_,
                                std::move(cancel), parseReply_);
}

} // namespace ww
