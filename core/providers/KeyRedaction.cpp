#include "core/providers/KeyRedaction.h"

#include "core/text/TextWhitespace.h"
#include "core/text/Utf16.h"

#include <QList>
#include <QRegularExpression>

#include <array>
#include <utility>

namespace ww {

namespace {

// A text decoded from another, with the span of the other each of its UTF-16 units came from.
struct DecodedText {
    QString text;
    QList<qsizetype> begins;
    QList<qsizetype> ends;

    static DecodedText of(const QString &text)
    {
        DecodedText decoded{text, {}, {}};
        decoded.begins.reserve(text.size());
        decoded.ends.reserve(text.size());
        for (qsizetype i = 0; i < text.size(); ++i) {
            decoded.begins.append(i);
            decoded.ends.append(i + 1);
        }
        return decoded;
    }

    void append(QStringView units, qsizetype begin, qsizetype end)
    {
        text += units;
        for (qsizetype i = 0; i < units.size(); ++i) {
            begins.append(begin);
            ends.append(end);
        }
    }
};

bool isScalarValue(char32_t c)
{
    return c > 0 && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
}

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// The named references a message plausibly carries between a key's characters.
constexpr std::array<std::pair<QStringView, char32_t>, 13> kNamedReferences{{
    {u"amp", '&'}, {u"lt", '<'}, {u"gt", '>'}, {u"quot", '"'}, {u"apos", '\''}, {u"nbsp", 0xA0},
    {u"shy", 0xAD}, {u"zwnj", 0x200C}, {u"zwj", 0x200D}, {u"lrm", 0x200E}, {u"rlm", 0x200F},
    {u"ensp", 0x2002}, {u"emsp", 0x2003},
}};

// The character reference at `i` (on its "&"): its code point and length, or nothing.
std::optional<std::pair<char32_t, qsizetype>> characterReference(QStringView text, qsizetype i)
{
    if (i + 2 < text.size() && text[i + 1] == u'#') {
        const bool hex = text[i + 2] == u'x' || text[i + 2] == u'X';
        qsizetype j = i + (hex ? 3 : 2);
        char32_t value = 0;
        const qsizetype digitsBegin = j;
        while (j < text.size() && j - digitsBegin < 8) {
            const int digit = hex ? hexValue(text[j]) : (text[j].isDigit() && text[j].unicode() < 128 ? text[j].unicode() - '0' : -1);
            if (digit < 0)
                break;
            value = value * (hex ? 16 : 10) + static_cast<char32_t>(digit);
            ++j;
        }
        if (j == digitsBegin || !isScalarValue(value))
            return std::nullopt;
        if (j < text.size() && text[j] == u';')
            ++j;
        return std::pair{value, j - i};
    }
    for (const auto &[name, value] : kNamedReferences) {
        if (text.sliced(i + 1).startsWith(name) && i + 1 + name.size() < text.size() && text[i + 1 + name.size()] == u';')
            return std::pair{value, name.size() + 2};
    }
    return std::nullopt;
}

// The %XX byte at `i`, or -1.
int escapedByte(QStringView text, qsizetype i)
{
    if (i + 2 >= text.size() || text[i] != u'%')
        return -1;
    const int high = hexValue(text[i + 1]);
    const int low = hexValue(text[i + 2]);
    return high < 0 || low < 0 ? -1 : high * 16 + low;
}

// The character that the %XX escapes at `i` encode in UTF-8, and the length of those escapes, or nothing.
std::optional<std::pair<char32_t, qsizetype>> percentEscape(QStringView text, qsizetype i)
{
    const int lead = escapedByte(text, i);
    if (lead < 0)
        return std::nullopt;
    const int length = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 0;
    if (length == 0)
        return std::nullopt;
    QByteArray bytes(1, static_cast<char>(lead));
    for (int k = 1; k < length; ++k) {
        const int next = escapedByte(text, i + 3 * k);
        if (next < 0 || (next & 0xC0) != 0x80)
            return std::nullopt;
        bytes += static_cast<char>(next);
    }
    const QList<uint> points = QString::fromUtf8(bytes).toUcs4();
    if (points.size() != 1 || points.front() == 0xFFFD || !isScalarValue(points.front()))
        return std::nullopt;
    return std::pair{static_cast<char32_t>(points.front()), 3 * length};
}

// One pass of decoding character references and %XX escapes; the spans stay those of the first text.
DecodedText decodedOnce(const DecodedText &source)
{
    const QStringView text = source.text;
    DecodedText decoded;
    decoded.text.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        std::optional<std::pair<char32_t, qsizetype>> escape;
        if (text[i] == u'&')
            escape = characterReference(text, i);
        else if (text[i] == u'%')
            escape = percentEscape(text, i);
        if (!escape) {
            decoded.append(text.sliced(i, 1), source.begins[i], source.ends[i]);
            ++i;
            continue;
        }
        const char32_t point = escape->first;
        decoded.append(QString::fromUcs4(&point, 1), source.begins[i], source.ends[i + escape->second - 1]);
        i += escape->second;
    }
    return decoded;
}

// Twice encoded ("%26%238203%3B") is still a key's disguise; more layers than that are not.
constexpr int kDecodingPasses = 3;

bool isInvisible(char32_t c)
{
    const QChar::Category category = QChar::category(c);
    return category == QChar::Other_Format || category == QChar::Other_Control
        || (c <= 0xFFFF && isWhitespaceOrNewline(QChar(static_cast<char16_t>(c))));
}

} // namespace

QString redactKey(QString text, const QString &apiKey)
{
    // The key's visible characters in order, and the set of them: between two of them anything
    // outside that set may stand, up to the bound.
    QList<QString> characters;
    QString alphabet;
    for (const uint point : trimmedText(apiKey).toUcs4()) {
        const char32_t c = point;
        if (!isScalarValue(c) || isInvisible(c))
            continue;
        const QString character = QRegularExpression::escape(QString::fromUcs4(&c, 1));
        characters.append(character);
        if (!alphabet.contains(character))
            alphabet += character;
    }
    if (characters.isEmpty())
        return text;
    const QString gap = QStringLiteral("[^%1]{0,%2}+").arg(alphabet).arg(maxKeySplitLength);
    const QRegularExpression key(characters.join(gap));

    DecodedText decoded = DecodedText::of(text);
    for (int pass = 0; pass < kDecodingPasses; ++pass) {
        DecodedText next = decodedOnce(decoded);
        if (next.text == decoded.text)
            break;
        decoded = std::move(next);
    }

    // Masked from the end, so the spans before stay where they are.
    QList<std::pair<qsizetype, qsizetype>> spans;
    for (const QRegularExpressionMatch &match : key.globalMatch(Utf16::regexSubject(decoded.text))) {
        if (match.capturedLength() > 0)
            spans.append({decoded.begins[match.capturedStart()], decoded.ends[match.capturedEnd() - 1]});
    }
    for (auto span = spans.crbegin(); span != spans.crend(); ++span)
        text.replace(span->first, span->second - span->first, QStringLiteral("[redacted]"));
    return text;
}

} // namespace ww
