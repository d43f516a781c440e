/*
 * Turns the feed's JSON into a release, giving nothing as soon as one check fails, so a caller
 * never gets a half-filled one. Each member is read as text and then held to its own pattern or
 * address rules.
 */
#include "app/updates/UpdateFeed.h"

#include "core/json/Json.h"

#include <QRegularExpression>

namespace ww {

namespace {

std::optional<QString> textMember(const Json &object, const char *name)
{
    const auto member = object.find(name);
    if (member == object.end() || !member->is_string())
        return std::nullopt;
    return json::text(*member);
}

std::optional<QUrl> addressMember(const Json &object, const char *name, const QString &scheme)
{
    const std::optional<QString> text = textMember(object, name);
    if (!text)
        return std::nullopt;
    const QUrl url(*text, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != scheme || url.host().isEmpty())
        return std::nullopt;
    return url;
}

} // namespace

std::optional<UpdateRelease> parseUpdateFeed(QByteArrayView body, const QString &scheme)
{
    const std::optional<Json> object = json::parseObject(body);
    if (!object)
        return std::nullopt;

    // Plain dotted numbers only: "1.2.0", never "1.2.0-beta" or "v1.2".
    static const QRegularExpression versionPattern(QStringLiteral("^[0-9]{1,9}(\\.[0-9]{1,9}){0,3}$"));
    // One to four parts; nine digits at most, 999,999,999, keep each part within an int.
    const std::optional<QString> version = textMember(*object, "version");
    if (!version || !versionPattern.match(*version).hasMatch())
        return std::nullopt;

    static const QRegularExpression hashPattern(QStringLiteral("^[0-9a-fA-F]{64}$"));
    const std::optional<QString> hash = textMember(*object, "sha256");
    if (!hash || !hashPattern.match(*hash).hasMatch())
        return std::nullopt;

    const std::optional<QUrl> notes = addressMember(*object, "releaseNotes", scheme);
    const std::optional<QUrl> download = addressMember(*object, "download", scheme);
    if (!notes || !download)
        return std::nullopt;

    // The 64 digits become 32 raw bytes, the form the computed hash has, so upper or lower case no
    // longer matters.
    return UpdateRelease{QVersionNumber::fromString(*version), *notes, *download,
                         QByteArray::fromHex(hash->toLatin1())};
}

} // namespace ww
