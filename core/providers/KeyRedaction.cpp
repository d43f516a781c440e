#include "core/providers/KeyRedaction.h"

#include "core/text/TextWhitespace.h"

#include <QList>

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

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

// The JSON escape of one UTF-16 unit at `i` (a backslash, u and four hexadecimal digits; a surrogate
// pair as two of them), or nothing.
std::optional<std::pair<char32_t, qsizetype>> unicodeEscape(QStringView text, qsizetype i)
{
    const auto unit = [text](qsizetype at) -> int {
        if (at + 6 > text.size() || text[at] != u'\\' || (text[at + 1] != u'u' && text[at + 1] != u'U'))
            return -1;
        int value = 0;
        for (qsizetype k = at + 2; k < at + 6; ++k) {
            const int digit = hexValue(text[k]);
            if (digit < 0)
                return -1;
            value = value * 16 + digit;
        }
        return value;
    };
    const int first = unit(i);
    if (first < 0)
        return std::nullopt;
    if (QChar::isHighSurrogate(static_cast<char32_t>(first))) {
        const int second = unit(i + 6);
        if (second < 0 || !QChar::isLowSurrogate(static_cast<char32_t>(second)))
            return std::nullopt;
        return std::pair{QChar::surrogateToUcs4(static_cast<char16_t>(first), static_cast<char16_t>(second)), qsizetype(12)};
    }
    if (!isScalarValue(static_cast<char32_t>(first)))
        return std::nullopt;
    return std::pair{static_cast<char32_t>(first), qsizetype(6)};
}

// The character a compatibility look-alike stands for (a fullwidth letter, a mathematical or circled
// digit), when it stands for exactly one; canonical forms such as an accented letter stay.
std::optional<std::pair<char32_t, qsizetype>> lookAlike(QStringView text, qsizetype i)
{
    const QChar c = text[i];
    const bool pair = c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
    const char32_t point = pair ? QChar::surrogateToUcs4(c, text[i + 1]) : c.unicode();
    const QChar::Decomposition tag = QChar::decompositionTag(point);
    if (point < 0x80 || tag == QChar::NoDecomposition || tag == QChar::Canonical)
        return std::nullopt;
    const QList<uint> points = text.sliced(i, pair ? 2 : 1).toString().normalized(QString::NormalizationForm_KC).toUcs4();
    if (points.size() != 1 || points.front() == point)
        return std::nullopt;
    return std::pair{static_cast<char32_t>(points.front()), qsizetype(pair ? 2 : 1)};
}

// One pass of decoding character references, %XX and JSON escapes and look-alikes; the spans stay those
// of the first text.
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
        else if (text[i] == u'\\')
            escape = unicodeEscape(text, i);
        else
            escape = lookAlike(text, i);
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

// The key's visible characters in order: what the key looks like wherever it is written.
std::u32string visibleCharacters(const QString &apiKey)
{
    std::u32string characters;
    for (const uint point : trimmedText(apiKey).toUcs4()) {
        if (isScalarValue(point) && !isInvisible(point))
            characters += static_cast<char32_t>(point);
    }
    return characters;
}

// The key's UTF-8 bytes in base64 and base64url as they read wherever the key starts in a longer
// encoded text (at any of the three byte offsets), without the characters that also depend on the
// bytes before or after it; and in hexadecimal, lower and upper case. A form shorter than minKeyRun
// is left out: a few such characters are ordinary text.
std::vector<std::u32string> encodedForms(const QString &apiKey)
{
    const QByteArray bytes = trimmedText(apiKey).toUtf8();
    std::vector<std::u32string> forms;
    const auto add = [&forms](const QByteArray &ascii) {
        if (ascii.size() >= minKeyRun)
            forms.emplace_back(ascii.cbegin(), ascii.cend());
    };
    for (const QByteArray::Base64Options alphabet : {QByteArray::Base64Encoding, QByteArray::Base64UrlEncoding}) {
        for (int offset = 0; offset < 3; ++offset) {
            QByteArray encoded = (QByteArray(offset, '\0') + bytes).toBase64(alphabet | QByteArray::OmitTrailingEquals);
            if ((offset + bytes.size()) % 3 != 0)
                encoded.chop(1);
            add(encoded.sliced(std::min<qsizetype>(encoded.size(), offset == 0 ? 0 : offset + 1)));
        }
    }
    add(bytes.toHex());
    add(bytes.toHex().toUpper());
    return forms;
}

// The substrings of one form of the key, as a suffix automaton of the form read backwards: fed a text
// backwards, it gives at each character the longest piece of the form that starts there.
class ReversedFormAutomaton {
public:
    explicit ReversedFormAutomaton(const std::u32string &form)
    {
        states_.push_back({});
        for (auto c = form.crbegin(); c != form.crend(); ++c)
            extend(*c);
    }

    void restart() { state_ = 0, length_ = 0; }

    // The length of the longest piece of the form that starts with `c` and goes on as the characters
    // fed before it did.
    qsizetype feed(char32_t c)
    {
        while (state_ != 0 && !states_[state_].next.contains(c)) {
            state_ = states_[state_].link;
            length_ = states_[state_].length;
        }
        if (const auto next = states_[state_].next.find(c); next != states_[state_].next.end()) {
            state_ = next->second;
            ++length_;
        } else {
            restart();
        }
        return length_;
    }

private:
    struct State {
        qsizetype length = 0;
        int link = -1;
        std::map<char32_t, int> next;
    };

    void extend(char32_t c)
    {
        const int current = static_cast<int>(states_.size());
        states_.push_back({states_[last_].length + 1, 0, {}});
        int p = last_;
        for (; p != -1 && !states_[p].next.contains(c); p = states_[p].link)
            states_[p].next[c] = current;
        if (p != -1) {
            const int q = states_[p].next[c];
            if (states_[p].length + 1 == states_[q].length) {
                states_[current].link = q;
            } else {
                const int clone = static_cast<int>(states_.size());
                State copy = states_[q];
                copy.length = states_[p].length + 1;
                states_.push_back(std::move(copy));
                for (; p != -1 && states_[p].next[c] == q; p = states_[p].link)
                    states_[p].next[c] = clone;
                states_[q].link = clone;
                states_[current].link = clone;
            }
        }
        last_ = current;
    }

    std::vector<State> states_;
    int last_ = 0;
    int state_ = 0;
    qsizetype length_ = 0;
};

// One character of a decoded text and the units it takes there.
struct Character {
    char32_t point;
    qsizetype begin;
    qsizetype end;
};

std::vector<Character> charactersOf(const QString &text)
{
    std::vector<Character> characters;
    characters.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        const char32_t point = pair ? QChar::surrogateToUcs4(text[i], text[i + 1]) : text[i].unicode();
        characters.push_back({point, i, i + (pair ? 2 : 1)});
        i += pair ? 2 : 1;
    }
    return characters;
}

using Span = std::pair<qsizetype, qsizetype>; // begin and end in the decoded text

// Where `form` shows in the text, left to right and not overlapping: the whole form, or a run of at
// least minKeyRun of its characters in order. Between two of them up to maxKeySplitLength characters
// that are not among the form's own may stand.
void findForm(const std::u32string &form, const std::vector<Character> &text, std::vector<Span> &spans)
{
    const std::set<char32_t> alphabet(form.cbegin(), form.cend());
    // The text's characters of the form's alphabet, and whether too much stands before each.
    std::vector<qsizetype> kept;
    std::vector<bool> splitBefore;
    qsizetype others = 0;
    for (qsizetype i = 0; i < static_cast<qsizetype>(text.size()); ++i) {
        if (!alphabet.contains(text[i].point)) {
            ++others;
            continue;
        }
        splitBefore.push_back(others > maxKeySplitLength);
        kept.push_back(i);
        others = 0;
    }
    // Backwards: the longest piece of the form starting at each kept character.
    ReversedFormAutomaton automaton(form);
    std::vector<qsizetype> longest(kept.size());
    for (auto k = static_cast<qsizetype>(kept.size()) - 1; k >= 0; --k) {
        if (k + 1 < static_cast<qsizetype>(kept.size()) && splitBefore[k + 1])
            automaton.restart();
        longest[k] = automaton.feed(text[kept[k]].point);
    }
    const qsizetype shortest = std::min<qsizetype>(minKeyRun, form.size());
    for (qsizetype k = 0; k < static_cast<qsizetype>(kept.size());) {
        if (longest[k] < shortest) {
            ++k;
            continue;
        }
        spans.emplace_back(text[kept[k]].begin, text[kept[k + longest[k] - 1]].end);
        k += longest[k];
    }
}

// The spans of the original text that hold the key in one of its forms, in order and merged.
std::vector<Span> keySpans(const QString &text, const QString &apiKey)
{
    std::vector<std::u32string> forms = encodedForms(apiKey);
    std::u32string characters = visibleCharacters(apiKey);
    if (characters.empty())
        return {};
    forms.push_back(std::move(characters));

    DecodedText decoded = DecodedText::of(text);
    for (int pass = 0; pass < kDecodingPasses; ++pass) {
        DecodedText next = decodedOnce(decoded);
        if (next.text == decoded.text)
            break;
        decoded = std::move(next);
    }
    const std::vector<Character> decodedCharacters = charactersOf(decoded.text);
    std::vector<Span> found;
    for (const std::u32string &form : forms)
        findForm(form, decodedCharacters, found);

    std::vector<Span> spans;
    for (const auto &[begin, end] : found)
        spans.emplace_back(decoded.begins[begin], decoded.ends[end - 1]);
    std::sort(spans.begin(), spans.end());
    std::vector<Span> merged;
    for (const Span &span : spans) {
        if (!merged.empty() && span.first < merged.back().second)
            merged.back().second = std::max(merged.back().second, span.second);
        else
            merged.push_back(span);
    }
    return merged;
}

} // namespace

QString redactKey(QString text, const QString &apiKey)
{
    const std::vector<Span> spans = keySpans(text, apiKey);
    // Masked from the end, so the spans before stay where they are.
    for (auto span = spans.crbegin(); span != spans.crend(); ++span)
        text.replace(span->first, span->second - span->first, QStringLiteral("[redacted]"));
    return text;
}

bool containsKey(const QString &text, const QString &apiKey)
{
    return !keySpans(text, apiKey).empty();
}

} // namespace ww
