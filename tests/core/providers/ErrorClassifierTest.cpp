/*
 * Checks, without a server, how a failed exchange becomes a kind of retry and a message fit to
 * show. One half maps Qt's reply errors to network codes, and codes or statuses to a RetryKind.
 * The other half follows an error body through statusFailure(): the body is cut, decoded, its
 * message extracted, the API key redacted and the text shortened to one line. Most tests are
 * tables of input and expected output that share no state, so a new case is usually a new row.
 * Several tables have a twin list of texts that must stay untouched, and a wider redaction has to
 * pass both.
 */
#include "core/providers/ErrorClassifier.h"
#include "core/providers/HttpExchange.h"
#include "core/providers/KeyRedaction.h"

#include <QMetaEnum>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string_view>

#include <functional>
#include <set>

using namespace ww;
using namespace std::string_view_literals;

namespace {
// The whole literal, NUL characters included.
QString withNul(std::u16string_view text)
{
    // The size is passed along because a conversion from the bare pointer would stop at the first
    // NUL and drop the rest of the literal.
    return QStringView(text.data(), static_cast<qsizetype>(text.size())).toString();
}
} // namespace

TEST(ErrorClassifier, NetworkCodesWithoutStatus)
{
    // An empty code stands for a failure with neither a status nor a network code; it must
    // classify as unknown, like `other`.
    struct Case {
        std::optional<NetworkErrorCode> code;
        RetryKind kind;
    };
    const Case cases[] = {
        {NetworkErrorCode::timedOut, RetryKind::transient},
        {NetworkErrorCode::notConnectedToInternet, RetryKind::transient},
        {NetworkErrorCode::networkConnectionLost, RetryKind::transient},
        {NetworkErrorCode::cannotConnectToHost, RetryKind::transient},
        {NetworkErrorCode::cannotFindHost, RetryKind::transient},
        {NetworkErrorCode::cancelled, RetryKind::unknown},
        {NetworkErrorCode::other, RetryKind::unknown},
        {std::nullopt, RetryKind::unknown},
    };
    // In a failure's output an empty code prints the same number as `other`, because streaming
    // needs some value.
    for (const Case &c : cases)
        EXPECT_EQ(ErrorClassifier::classify(std::nullopt, c.code), c.kind) << static_cast<int>(c.code.value_or(NetworkErrorCode::other));

    // A status decides alone.
    EXPECT_EQ(ErrorClassifier::classify(500, NetworkErrorCode::timedOut), RetryKind::unknown);
    // Without the 429 the code `other` would give unknown. The 500 above shows the reverse: its
    // timedOut alone would have been transient.
    EXPECT_EQ(ErrorClassifier::classify(429, NetworkErrorCode::other), RetryKind::capacity);
}

// Every value Qt has, each with the caller's cancel seen and not seen; a value Qt adds fails the test.
TEST(ErrorClassifier, EveryQtReplyErrorMapsToANetworkCodeOrToTheStatus)
{
    using E = QNetworkReply::NetworkError;
    using C = NetworkErrorCode;
    // An empty code and C::other are different answers: empty leaves the decision to the HTTP
    // status, while `other` is a network failure that fits none of the named codes.
    struct Case {
        E error;
        std::optional<C> code;            // the caller has not cancelled
        std::optional<C> codeAfterCancel; // the caller has cancelled
    };
    // The first row is the only one whose two columns differ. Qt reports a transfer time-out and
    // an abort alike there, so only the caller's own cancel can tell them apart.
    const Case cases[] = {
        // Our own abort and Qt's transfer time-out both end in OperationCanceledError.
        {E::OperationCanceledError, C::timedOut, C::cancelled},
        {E::TimeoutError, C::timedOut, C::timedOut},
        {E::ProxyTimeoutError, C::timedOut, C::timedOut},
        {E::TemporaryNetworkFailureError, C::notConnectedToInternet, C::notConnectedToInternet},
        {E::NetworkSessionFailedError, C::notConnectedToInternet, C::notConnectedToInternet},
        {E::RemoteHostClosedError, C::networkConnectionLost, C::networkConnectionLost},
        {E::ProxyConnectionClosedError, C::networkConnectionLost, C::networkConnectionLost},
        {E::ConnectionRefusedError, C::cannotConnectToHost, C::cannotConnectToHost},
        {E::ProxyConnectionRefusedError, C::cannotConnectToHost, C::cannotConnectToHost},
        {E::HostNotFoundError, C::cannotFindHost, C::cannotFindHost},
        {E::ProxyNotFoundError, C::cannotFindHost, C::cannotFindHost},
        {E::SslHandshakeFailedError, C::other, C::other},
        {E::BackgroundRequestNotAllowedError, C::other, C::other},
        {E::TooManyRedirectsError, C::other, C::other},
        {E::InsecureRedirectError, C::other, C::other},
        {E::UnknownNetworkError, C::other, C::other},
        {E::UnknownProxyError, C::other, C::other},
        // The server answered (a 407 from it included): its status decides, even after a cancel.
        {E::NoError, std::nullopt, std::nullopt},
        {E::ProxyAuthenticationRequiredError, std::nullopt, std::nullopt},
        {E::ContentAccessDenied, std::nullopt, std::nullopt},
        {E::ContentOperationNotPermittedError, std::nullopt, std::nullopt},
        {E::ContentNotFoundError, std::nullopt, std::nullopt},
        {E::AuthenticationRequiredError, std::nullopt, std::nullopt},
        {E::ContentReSendError, std::nullopt, std::nullopt},
        {E::ContentConflictError, std::nullopt, std::nullopt},
        {E::ContentGoneError, std::nullopt, std::nullopt},
        {E::UnknownContentError, std::nullopt, std::nullopt},
        {E::ProtocolUnknownError, std::nullopt, std::nullopt},
        {E::ProtocolInvalidOperationError, std::nullopt, std::nullopt},
        {E::ProtocolFailure, std::nullopt, std::nullopt},
        {E::InternalServerError, std::nullopt, std::nullopt},
        {E::OperationNotImplementedError, std::nullopt, std::nullopt},
        {E::ServiceUnavailableError, std::nullopt, std::nullopt},
        {E::UnknownServerError, std::nullopt, std::nullopt},
    };
    // insert() reports whether the value was new, which catches a row pasted twice. Without that
    // check a duplicate could go unnoticed.
    std::set<int> listed;
    for (const Case &c : cases) {
        EXPECT_TRUE(listed.insert(static_cast<int>(c.error)).second) << "listed twice: " << static_cast<int>(c.error);
        EXPECT_EQ(ErrorClassifier::networkErrorCode(c.error, false), c.code) << static_cast<int>(c.error);
        EXPECT_EQ(ErrorClassifier::networkErrorCode(c.error, true), c.codeAfterCancel) << static_cast<int>(c.error);
    }
    // Qt registers this enum with its meta-object system, so the test can walk the values of the
    // Qt it is built with instead of a copied list.
    const QMetaEnum values = QMetaEnum::fromType<E>();
    // Equal sizes together with the loop below make the table exact: each of Qt's values has a
    // row, and no row is left over. keyCount() counts names, so two names for one value would also
    // make this fail.
    EXPECT_EQ(static_cast<std::size_t>(values.keyCount()), listed.size());
    for (int i = 0; i < values.keyCount(); ++i)
        EXPECT_TRUE(listed.contains(values.value(i))) << "not in the table: " << values.key(i);
}

TEST(ErrorClassifier, MessageIsTheNestedOrTopLevelStringTrimmed)
{
    // An empty optional means there is no usable message, which statusFailure() shows as the
    // status alone. A message of nothing but white space ends there too, never as an empty string.
    struct Case {
        const char *body;
        std::optional<QString> message;
    };
    // The lookup turns on whether the error object has a message at all, not on whether that
    // message is usable: {"code":1} falls through to "top", while {"message":42} does not. Bodies
    // with UTF-8 bytes are ordinary literals, as a raw string would keep the \x escapes as text. A
    // \x escape swallows every hexadecimal digit after it, so the text behind one must not begin
    // with 0-9 or a-f.
    const Case cases[] = {
        {R"({"error":{"message":"Invalid key","type":"auth"}})", QStringLiteral("Invalid key")},
        {R"({"message":" \t padded\n "})", QStringLiteral("padded")},
        // U+00A0, U+2003 and U+0085 count as white space; U+200B does not.
        {"{\"message\":\"\xC2\xA0\xE2\x80\x83text\xC2\x85\"}", QStringLiteral("text")},
        {"{\"message\":\"\xE2\x80\x8Btext\"}", QString::fromUtf8("\xE2\x80\x8Btext")},
        {R"({"error":{"message":"nested"},"message":"top"})", QStringLiteral("nested")},
        {R"({"error":{"code":1},"message":"top"})", QStringLiteral("top")},
        {R"({"error":"a string","message":"top"})", QStringLiteral("top")},
        {R"({"error":"a string"})", std::nullopt},
        // A nested message that is no string hides the top-level one.
        {R"({"error":{"message":42},"message":"top"})", std::nullopt},
        {R"({"error":{"message":null},"message":"top"})", std::nullopt},
        {R"({"message":"  \n "})", std::nullopt},
        {R"({"message":""})", std::nullopt},
        {R"({"message":{"text":"x"}})", std::nullopt},
        {R"({"message":7})", std::nullopt},
        {R"(["message"])", std::nullopt},
        {R"("message")", std::nullopt},
        {"<html>Bad Gateway</html>", std::nullopt},
        {"", std::nullopt},
        {R"({"message":"cut)", std::nullopt},
    };
    // The body is streamed on failure because the rows have no names.
    for (const Case &c : cases)
        EXPECT_EQ(ErrorClassifier::message(QByteArray(c.body)), c.message) << c.body;
}

TEST(ErrorClassifier, StatusFailureRedactsTheWholeKeyOnly)
{
    struct Case {
        const char *key;
        const char *body;
        const char *message;
    };
    // The expected texts are complete, prefix included. With a message the failure reads "(HTTP
    // 401): " and the text; without one it ends in a full stop after the bracket, as the body that
    // is not JSON shows.
    const Case cases[] = {
        {"sk-abc123", R"({"error":{"message":"Key sk-abc123 is wrong; sk-abc123 again"}})",
         "Request failed (HTTP 401): Key [redacted] is wrong; [redacted] again"},
        // Shortened or masked forms stay; the comparison is case-sensitive.
        {"sk-abc123", R"({"error":{"message":"Key sk-abc*** or sk-ab...23 or SK-ABC123"}})",
         "Request failed (HTTP 401): Key sk-abc*** or sk-ab...23 or SK-ABC123"},
        // The key as the message's whole text, once trimmed.
        {"sk-abc123", R"({"message":"  sk-abc123  "})", "Request failed (HTTP 401): [redacted]"},
        // No redaction for an empty key.
        {"", R"({"error":{"message":"Missing bearer token"}})", "Request failed (HTTP 401): Missing bearer token"},
        {"sk-abc123", "not json with sk-abc123", "Request failed (HTTP 401)."},
        // The key is redacted as it is sent: without its surrounding white space.
        {" sk-abc123\n", R"({"message":"Key sk-abc123 is wrong"})", "Request failed (HTTP 401): Key [redacted] is wrong"},
        // A hidden override inside the key does not hide it from the redaction.
        {"sk-abc123", "{\"message\":\"Key sk-abc\u202e123\"}", "Request failed (HTTP 401): Key [redacted]"},
    };
    for (const Case &c : cases) {
        // The key is handed over as the user may have stored it, white space included, so trimming
        // is up to the code under test.
        const CorrectionError error = statusFailure(401, QByteArray(c.body), QString::fromUtf8(c.key));
        EXPECT_EQ(error.message(), QString::fromUtf8(c.message)) << c.body;
        // The kind follows from the 401 alone and is the same for each body, the one that is not
        // JSON included.
        EXPECT_EQ(error.retryKind(), RetryKind::authentication);
    }
    // Matches do not overlap: the first two letters are replaced and the search goes on behind
    // them, where the single "a" left over is no match.
    EXPECT_EQ(redactKey(QStringLiteral("aaa"), QStringLiteral("aa")), QStringLiteral("[redacted]a"));
    // An empty key would match at every position, so the text must come back as it is.
    EXPECT_EQ(redactKey(QStringLiteral("text"), QString()), QStringLiteral("text"));
}

TEST(ErrorClassifier, StatusFailureRedactsAKeySplitByInvisibleCharacters)
{
    // Twelve characters, fewer than minKeyRun, so here the key counts only when all of it is
    // present in order.
    const QString key = QStringLiteral("sk-abc123def");
    struct Case {
        const char *name;
        // A string and not a single QChar, because a character outside the Basic Multilingual
        // Plane takes two UTF-16 units and one row has several characters.
        std::u16string_view invisible;
    };
    const Case cases[] = {
        // Format characters (Unicode Cf), which the message loses.
        {"zero width space", u"\u200B"},
        {"zero width non-joiner", u"\u200C"},
        {"zero width joiner", u"\u200D"},
        {"word joiner", u"\u2060"},
        {"invisible times", u"\u2062"},
        {"soft hyphen", u"\u00AD"},
        {"byte order mark", u"\uFEFF"},
        {"Mongolian vowel separator", u"\u180E"},
        {"Arabic letter mark", u"\u061C"},
        {"left-to-right mark", u"\u200E"},
        {"right-to-left override", u"\u202E"},
        {"first strong isolate", u"\u2068"},
        {"interlinear annotation anchor", u"\uFFF9"},
        {"tag letter, outside the Basic Multilingual Plane", u"\U000E0041"},
        {"musical begin beam, outside the Basic Multilingual Plane", u"\U0001D173"},
        {"several in a row", u"\u200B\u00AD\uFEFF"},
        // What the message turns into one space.
        {"line break", u"\n"},
        {"tab", u"\t"},
        {"control character", u"\u0001"},
        {"no-break space", u"\u00A0"},
        {"space", u" "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString invisible = withNul(c.invisible);
        // Puts the invisible text into each of the eleven gaps between the key's twelve
        // characters, but not before the first or after the last. The words around the key can
        // therefore be compared exactly.
        QString everywhere = key.first(1);
        for (const QChar character : key.sliced(1))
            everywhere += invisible + character;
        // Two ways to split: one gap in the middle, "sk-abc" and "123def", and every gap at once.
        for (const QString &split : {key.first(6) + invisible + key.sliced(6), everywhere}) {
            // dump() escapes line breaks and control characters, so the body stays valid JSON and
            // decoding gives back the very characters of the row.
            const nlohmann::json body = {{"error", {{"message", ("Key " + split + " is wrong").toStdString()}}}};
            EXPECT_EQ(statusFailure(401, QByteArray::fromStdString(body.dump()), key).message().toStdString(),
                      "Request failed (HTTP 401): Key [redacted] is wrong");
        }
        // The key as it came is redacted too, wherever the text came from.
        EXPECT_EQ(redactKey(QStringLiteral("Key ") + everywhere, key), QStringLiteral("Key [redacted]"));
    }
}

TEST(ErrorClassifier, StatusFailureRedactsAKeyDisguisedByOtherCharactersOrEncodings)
{
    const QString key = QStringLiteral("sk-abc123def");
    // Each character of the key written through `disguise`, joined by `between`.
    const auto written = [&key](const std::function<QString(QChar)> &disguise, const QString &between) {
        // join() writes `between` only between the parts. Twelve characters give eleven separators
        // and none at the ends, which keeps "Key " and " is wrong" intact.
        QStringList parts;
        for (const QChar character : key)
            parts.append(disguise(character));
        return parts.join(between);
    };
    const auto plain = [](QChar c) { return QString(c); };
    // In "%%1" the first percent sign is literal and %1 is the placeholder. 's' becomes "%73";
    // 'k', 6b in hexadecimal, becomes "%6B" through toUpper().
    const auto percent = [](QChar c) { return QStringLiteral("%%1").arg(c.unicode(), 2, 16, QLatin1Char('0')).toUpper(); };
    // Decimal references carry the code point: 's' becomes "&#115;".
    const auto decimal = [](QChar c) { return QStringLiteral("&#%1;").arg(c.unicode()); };
    struct Case {
        const char *name;
        QString disguised;
    };
    // The row encoded twice needs two steps: percent-decoding %26%238203%3B gives &#8203;, and
    // that reference then gives U+200B. Taken as it stands, the sequence holds digits that also
    // occur in the key, which would stand in the way of a match. The last row fills each gap with
    // exactly maxKeySplitLength dots; the list below tries one more.
    const Case cases[] = {
        {"combining grapheme joiner", written(plain, QStringLiteral("\u034F"))},
        {"Hangul filler", written(plain, QStringLiteral("\u3164"))},
        {"Braille blank", written(plain, QStringLiteral("\u2800"))},
        {"several look-alike blanks", written(plain, QStringLiteral("\u3164\u2800\u034F"))},
        {"zero width space as a decimal reference", written(plain, QStringLiteral("&#8203;"))},
        {"zero width space as a hexadecimal reference", written(plain, QStringLiteral("&#x200b;"))},
        {"a named reference", written(plain, QStringLiteral("&nbsp;"))},
        {"zero width space percent-encoded", written(plain, QStringLiteral("%E2%80%8B"))},
        {"zero width space encoded twice", written(plain, QStringLiteral("%26%238203%3B"))},
        {"the key percent-encoded", written(percent, QString())},
        {"the key as decimal references", written(decimal, QString())},
        {"other visible characters", written(plain, QStringLiteral("*"))},
        {"as many as the bound allows", written(plain, QString(maxKeySplitLength, u'.'))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const nlohmann::json body = {{"error", {{"message", ("Key " + c.disguised + " is wrong").toStdString()}}}};
        EXPECT_EQ(statusFailure(401, QByteArray::fromStdString(body.dump()), key).message().toStdString(),
                  "Request failed (HTTP 401): Key [redacted] is wrong");
    }

    // Not the key: another one, a run longer than the bound, a piece of it, or a character of the
    // key's own standing in the way.
    const QString others[] = {
        QStringLiteral("Key sk-abc124def"),
        written(plain, QString(maxKeySplitLength + 1, u'.')),
        QStringLiteral("Key sk-abc1&#8203;23"),
        QStringLiteral("Key sk-abc1a23def"),
        QStringLiteral("Key %73k-abc123de"),
    };
    // Each text misses by little: a 4 in place of the 3, gaps one dot too long, the end "def"
    // missing, an "a" of the key's own in the middle, and the final "f" missing. They must come
    // back unchanged, so a looser match shows up here.
    for (const QString &other : others)
        EXPECT_EQ(redactKey(other, key), other);

    // Only the key's span is masked; the text around it stays as it came, references included.
    EXPECT_EQ(redactKey(QStringLiteral("a&amp;b %41 sk-abc%31%323def&#8203;."), key),
              QStringLiteral("a&amp;b %41 [redacted]&#8203;."));
}

TEST(ErrorClassifier, StatusFailureRedactsALongKeyInOtherEncodingsAndCutShort)
{
    // 43 characters, long enough for pieces to count as the key: less its last five it has 38,
    // less its first ten it has 33. It includes "+" and "/", which an alphabet of letters, digits
    // and hyphens alone would miss.
    const QString key = QStringLiteral("sk-proj-Q7vLm2XpR9tKc4WbN8zHf3JdY6sA1eGu+/x");
    const QByteArray bytes = key.toUtf8();
    const auto latin = [](const QByteArray &ascii) { return QString::fromLatin1(ascii); };
    const auto jsonEscaped = [&key] {
        QString text;
        for (const QChar c : key)
            text += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        return text;
    };
    // The offset 0xFEE0 leads from printable ASCII to the fullwidth forms, so '+', U+002B, becomes
    // U+FF0B.
    const auto fullwidth = [&key] {
        QString text;
        for (const QChar c : key)
            text += QChar(c.unicode() + 0xFEE0);
        return text;
    };
    struct Case {
        const char *name;
        QString disguised;
    };
    // Base64 turns three bytes into four characters, so the key's encoding depends on its position
    // modulo three. Alone it stands at 0; the header puts 22 bytes before it, which is 1, like the
    // single "x"; "xy" gives 2. The 43 bytes leave one over, so the plain form ends in "==" and
    // the form without padding really differs.
    const Case cases[] = {
        {"base64", latin(bytes.toBase64())},
        {"base64url without padding", latin(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals))},
        // Inside a longer encoded text, at each of the three byte offsets.
        {"base64 of a header with the key", latin(("Authorization: Bearer " + bytes).toBase64())},
        {"base64 one byte in", latin(("x" + bytes + "y").toBase64())},
        {"base64 two bytes in", latin(("xy" + bytes + "z").toBase64())},
        {"hexadecimal", latin(bytes.toHex())},
        {"hexadecimal in capitals", latin(bytes.toHex().toUpper())},
        {"JSON escapes", jsonEscaped()},
        {"fullwidth look-alikes", fullwidth()},
        {"the key less its last characters", key.chopped(5)},
        {"the key less its first characters", key.sliced(10)},
        {"twenty characters of it", key.sliced(3, minKeyRun)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const nlohmann::json body = {{"error", {{"message", ("Key " + c.disguised + " is wrong").toStdString()}}}};
        const QString shown = statusFailure(401, QByteArray::fromStdString(body.dump()), key).message();
        // Only the two ends are compared. Where the key sits inside a longer encoded text, the
        // test leaves open how much of that text disappears with it.
        EXPECT_TRUE(shown.startsWith(QStringLiteral("Request failed (HTTP 401): Key "))) << shown.toStdString();
        EXPECT_TRUE(shown.endsWith(QStringLiteral(" is wrong"))) << shown.toStdString();
        EXPECT_TRUE(shown.contains(QStringLiteral("[redacted]"))) << shown.toStdString();
        // Runs the detection again on the finished message: what is left must not be recognised as
        // the key.
        EXPECT_FALSE(containsKey(shown, key)) << shown.toStdString();
        // A check that does not rely on containsKey(): "vLm2XpR9", eight characters from the
        // middle of the key, is too short to count as a run but must not be left in plain form
        // either.
        EXPECT_FALSE(shown.contains(key.sliced(10, 8))) << shown.toStdString();
    }
    // Fewer than twenty of its characters in order are no key: a masked key stays as it came.
    for (const QString &other : {key.first(minKeyRun - 1), QStringLiteral("sk-proj-...eGu+/x"), key.sliced(10, minKeyRun - 1)})
        EXPECT_EQ(redactKey(QStringLiteral("Key ") + other + QStringLiteral("."), key), QStringLiteral("Key ") + other + QStringLiteral("."));
    // A piece and the rest of the text around it.
    EXPECT_EQ(redactKey(QStringLiteral("a ") + key.chopped(3) + QStringLiteral(" b"), key), QStringLiteral("a [redacted] b"));
}

TEST(ErrorClassifier, AnErrorBodyIsCutBeforeItIsDecoded)
{
    // A message that fits is shown; one whose body runs past the cut is not parsed at all.
    for (const auto &[padding, shown] : {std::pair{qsizetype(100), true}, std::pair{maxErrorBodyBytes, false}}) {
        // The message stands at the front, well inside the cut. With maxErrorBodyBytes of padding
        // the closing quote and brace fall behind it, so the rest is no longer valid JSON and the
        // failure shows the status alone.
        const std::string body = "{\"error\":{\"message\":\"Invalid key\"},\"padding\":\"" + std::string(padding, 'x') + "\"}";
        EXPECT_EQ(statusFailure(401, QByteArray::fromStdString(body), QString()).message(),
                  shown ? QStringLiteral("Request failed (HTTP 401): Invalid key") : QStringLiteral("Request failed (HTTP 401)."));
    }
}

TEST(ErrorClassifier, StatusFailureShowsTheMessageAsOneShortLine)
{
    // The limit counts UTF-16 units and includes the ellipsis, which is one unit. A message that
    // was cut therefore keeps at most one unit less than the limit.
    const QString limitMinusOne(maxServiceMessageLength - 1, u'a');
    const QString ellipsis(QChar(0x2026));
    struct Case {
        const char *name;
        QString message; // as the service sends it
        QString shown;   // nullopt-like: empty means the failure ends with "."
    };
    // Follow the surrogate pair: limit - 2 letters, then two units for the emoji. A cut after
    // limit - 1 units would fall between its halves, so it moves back by one and the result is one
    // unit shorter than the limit. The "e" with its combining accent works the same way. In the
    // first row BEL and NUL together give one space, and the trailing U+0085 is trimmed.
    const Case cases[] = {
        {"line breaks, tabs and controls become single spaces",
         withNul(u"first\r\n\n\tsecond\u0007\0third\u2028fourth  fifth\u0085"sv),
         QStringLiteral("first second third fourth fifth")},
        {"directional formatting goes",
         QString::fromUtf16(u"a\u202Eb\u202Ac\u2066d\u2067e\u2068f\u2069g\u202Ch"), QStringLiteral("abcdefgh")},
        {"every other format character goes", QString::fromUtf16(u"a\u200Bb\u00ADc\uFEFFd\u2060e\U000E0041f"),
         QStringLiteral("abcdef")},
        {"nothing left but formatting", QString::fromUtf16(u"\u202E\u2066 \n\u2069\u200B"), QString()},
        {"exactly the limit", QString(maxServiceMessageLength, u'a'), QString(maxServiceMessageLength, u'a')},
        {"one past the limit", QString(maxServiceMessageLength + 1, u'a'), limitMinusOne + ellipsis},
        {"a cut never splits a surrogate pair", limitMinusOne.chopped(1) + QString::fromUtf16(u"\U0001F600tail"),
         limitMinusOne.chopped(1) + ellipsis},
        {"a cut never splits a combining sequence", limitMinusOne.chopped(1) + QString::fromUtf16(u"e\u0301tail"),
         limitMinusOne.chopped(1) + ellipsis},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const nlohmann::json body = {{"message", c.message.toStdString()}};
        // The key is empty, so nothing is redacted and the table sees only the clean-up and the
        // cut.
        const CorrectionError error = statusFailure(500, QByteArray::fromStdString(body.dump()), QString());
        // If the clean-up leaves nothing, the failure must read as if the service had sent no
        // message.
        const QString expected = c.shown.isEmpty() ? QStringLiteral("Request failed (HTTP 500).")
                                                   : QStringLiteral("Request failed (HTTP 500): ") + c.shown;
        EXPECT_EQ(error.message().toStdString(), expected.toStdString());
    }

    // A key near the cut is redacted before it, so no part of it is left.
    const QString key = QStringLiteral("sk-abc123");
    // Cutting first would keep limit - 6 letters, the space and then "sk-a", too little of the key
    // to be recognised afterwards.
    const nlohmann::json body = {{"message", (QString(maxServiceMessageLength - 6, u'x') + u' ' + key).toStdString()}};
    const QString shown = statusFailure(401, QByteArray::fromStdString(body.dump()), key).message();
    // The replacement itself may be cut, so the test asks only that no start of the key is left.
    EXPECT_FALSE(shown.contains(QStringLiteral("sk-"))) << shown.toStdString();
}
