// An error body (after a first line that holds the key): the message is the nested or else the
// top-level string, trimmed and never blank; the failure text reads "Request failed (HTTP <status>)"
// then "." or ": " and the redacted message, one line of at most the shown length, without control or
// directional-formatting characters, and no whole key remains in the message part.
#include "core/json/JsonDepth.h"
#include "core/providers/ErrorClassifier.h"
#include "core/providers/HttpExchange.h"
#include "core/text/TextWhitespace.h"
#include "tests/fuzz/FuzzInput.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const qsizetype lineEnd = input.indexOf('\n');
    const QString key = lineEnd < 0 ? QString() : QString::fromUtf8(input.first(lineEnd));
    const QByteArray body = lineEnd < 0 ? input : input.sliced(lineEnd + 1);

    using Json = nlohmann::ordered_json;
    // A body nested deeper than the limit holds no message.
    const Json json = ww::nestsTooDeeply(body) ? Json(Json::value_t::discarded) : Json::parse(body.begin(), body.end(), nullptr, false);
    std::optional<QString> expected;
    if (json.is_object()) {
        const auto error = json.find("error");
        const bool nested = error != json.end() && error->is_object() && error->contains("message");
        const Json *candidate = nested ? &error->at("message") : json.contains("message") ? &json.at("message") : nullptr;
        if (candidate && candidate->is_string()) {
            const QString trimmed = ww::trimmedText(ww::fuzz::wholeText(candidate->get<std::string>()));
            if (!trimmed.isEmpty())
                expected = trimmed;
        }
    }
    const std::optional<QString> message = ww::ErrorClassifier::message(body);
    if (message != expected)
        std::abort();

    static constexpr std::array statuses{400, 401, 403, 408, 429, 500, 502, 503, 504, 300};
    const int status = statuses[size % statuses.size()];
    const ww::CorrectionError failure = ww::statusFailure(status, body, key);
    if (failure.retryKind() != ww::ErrorClassifier::classify(status, std::nullopt))
        std::abort();
    const QString head = QStringLiteral("Request failed (HTTP %1)").arg(status);
    const auto hidden = [](QChar c) {
        const char16_t u = c.unicode();
        return ww::isWhitespaceOrNewline(c) || c.category() == QChar::Other_Control || (u >= 0x202A && u <= 0x202E)
            || (u >= 0x2066 && u <= 0x2069);
    };
    if (!message || std::all_of(message->cbegin(), message->cend(), hidden)) {
        if (failure.message() != head + u'.')
            std::abort();
        return 0;
    }
    if (!failure.message().startsWith(head + QStringLiteral(": ")))
        std::abort();
    QString shown = failure.message().sliced(head.size() + 2);
    if (shown.size() > ww::maxServiceMessageLength || shown.startsWith(u' ') || shown.endsWith(u' ')
        || shown.contains(QStringLiteral("  ")))
        std::abort();
    for (const QChar c : shown) {
        if (c != u' ' && hidden(c))
            std::abort();
    }
    // With every "[redacted]" cut out, no piece of the message may hold the whole key.
    const QString sentKey = ww::trimmedText(key);
    if (!sentKey.isEmpty() && !sentKey.contains(QChar(0))) {
        shown.replace(QStringLiteral("[redacted]"), QString(QChar(0)));
        if (shown.contains(sentKey))
            std::abort();
    }
    return 0;
}
