// An error body (after a first line that holds the key): the message is the nested or else the
// top-level string, trimmed and never blank; the failure text reads "Request failed (HTTP <status>)"
// then "." or ": " and the redacted message, one line of at most the shown length, without control or
// format characters, and no whole key remains in the message part.
#include "core/json/JsonDepth.h"
#include "core/providers/ErrorClassifier.h"
#include "core/providers/HttpExchange.h"
#include "core/text/TextWhitespace.h"
#include "tests/fuzz/FuzzInput.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const qsizetype lineEnd = input.indexOf('\n');
    const QString key = lineEnd < 0 ? QString() : QString::fromUtf8(input.first(lineEnd));
    const QByteArray body = lineEnd < 0 ? input : input.sliced(lineEnd + 1);

    using Json = nlohmann::ordered_json;
    // A body nested deeper than the limit holds no message, nor one with a NUL byte (no JSON text has one).
    const bool refused = ww::nestsTooDeeply(body) || body.contains('\0');
    const Json json = refused ? Json(Json::value_t::discarded) : Json::parse(body.begin(), body.end(), nullptr, false);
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
    // Format characters are whole code points: some lie outside the Basic Multilingual Plane.
    const auto hidden = [](char32_t c) {
        return (c <= 0xFFFF && ww::isWhitespaceOrNewline(QChar(c))) || QChar::category(c) == QChar::Other_Control
            || QChar::category(c) == QChar::Other_Format;
    };
    const auto codePoints = [](const QString &text) {
        std::vector<char32_t> points;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
                points.push_back(QChar::surrogateToUcs4(text[i], text[i + 1]));
                ++i;
            } else {
                points.push_back(text[i].unicode());
            }
        }
        return points;
    };
    if (!message || std::ranges::all_of(codePoints(*message), hidden)) {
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
    for (const char32_t c : codePoints(shown)) {
        if (c != u' ' && hidden(c))
            std::abort();
    }
    // With every "[redacted]" cut out, no piece of the message may hold the key's visible characters,
    // whatever invisible ones stood between them.
    const auto visible = [&](const QString &text) {
        QString kept;
        for (const char32_t c : codePoints(text)) {
            if (!hidden(c))
                kept += QStringView(QChar::fromUcs4(c));
        }
        return kept;
    };
    const QString visibleKey = visible(key);
    if (!visibleKey.isEmpty()) {
        shown.replace(QStringLiteral("[redacted]"), QString(QChar(0)));
        if (shown.remove(u' ').contains(visibleKey))
            std::abort();
    }
    return 0;
}
