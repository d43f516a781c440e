#include "core/providers/HttpProvider.h"

#include "core/providers/KeyRedaction.h"
#include "core/text/TextWhitespace.h"

#include <algorithm>

namespace ww {

HttpProvider::HttpProvider(QString apiKey, QNetworkAccessManager *session, RequestOptions options,
                           ReplyParser parseReply)
    : apiKey_(trimmedText(apiKey)), session_(session), options_(std::move(options)), parseReply_(parseReply)
{
}

QNetworkRequest HttpProvider::newRequest(const QUrl &url) const
{
    QNetworkRequest request(url);
    options_.applyTo(request);
    return request;
}

namespace {

// A line break or another control character in a key would end its header line and start another.
bool holdsControlCharacter(const QString &key)
{
    return std::any_of(key.cbegin(), key.cend(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

QCoro::Task<ProviderResponse> exchange(PreparedRequest request, QPointer<QNetworkAccessManager> session,
                                       QString apiKey, CancellationToken cancel, HttpProvider::ReplyParser parseReply)
{
    const HttpResponse response = co_await send(std::move(request), std::move(session), apiKey, std::move(cancel));
    ProviderResponse answer = parseReply(response);
    // An answer that holds the key, in whatever form, would put it on the clipboard or into a field.
    if (containsKey(answer.text, apiKey))
        throw CorrectionError(QStringLiteral("The model's answer contained your API key. No correction was applied."),
                              RetryKind::invalidRequest);
    co_return answer;
}
} // namespace

QCoro::Task<ProviderResponse> HttpProvider::correct(QString system, QString user, QString model,
                                                    std::int64_t maxTokens, std::optional<double> temperature,
                                                    CancellationToken cancel)
{
    if (holdsControlCharacter(apiKey_))
        throw CorrectionError(QStringLiteral("The API key contains invalid characters. Check the key and try again."),
                              RetryKind::authentication);
    // The exchange gets copies of everything: nothing of this object is used once it suspends.
    PreparedRequest request = makeRequest(system, user, model, maxTokens, temperature);
    co_return co_await exchange(std::move(request), session_, apiKey_, std::move(cancel), parseReply_);
}

} // namespace ww
