// The detector agrees with a plain reading of its rules: the seven patterns written out with the
// explicit ASCII word boundary, counted with QRegularExpression, scored, ranked and decided.
#include "core/review/LanguageDetector.h"
#include "core/text/Utf16.h"
#include "tests/fuzz/FuzzInput.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

using ww::DetectedLanguage;

struct Entry {
    DetectedLanguage language;
    QRegularExpression accents; // empty pattern: none
    QRegularExpression words;
};

// The words go in a group of their own so that both boundaries hold for each alternative. Just
// ASCII letters, digits and the underscore count as word characters, so "modèle" holds one "le":
// the è before it makes a boundary.
QRegularExpression wordPattern(const char16_t *words)
{
    const QString boundary = QStringLiteral("(?:(?<=[A-Za-z0-9_])(?![A-Za-z0-9_])|(?<![A-Za-z0-9_])(?=[A-Za-z0-9_]))");
    return QRegularExpression(boundary + QStringLiteral("(?:") + QString::fromUtf16(words) + QStringLiteral(")") + boundary);
}

const std::array<Entry, 4> &entries()
{
    static const std::array<Entry, 4> made{{
        {DetectedLanguage::tr, QRegularExpression(QStringLiteral("[çğıöşü]")), wordPattern(u"ve|bir|bu|için|ile|çok|de|da")},
        {DetectedLanguage::de, QRegularExpression(QStringLiteral("[äöüß]")), wordPattern(u"und|der|die|das|ist|nicht|mit")},
        {DetectedLanguage::fr, QRegularExpression(QStringLiteral("[àâçéèêëîïôùûüÿœ]")), wordPattern(u"le|la|les|de|des|et|est|pour")},
        {DetectedLanguage::en, QRegularExpression(), wordPattern(u"the|and|is|are|to|of|for|with")},
    }};
    return made;
}

int count(const QRegularExpression &pattern, const QString &text)
{
    int matches = 0;
    for (QRegularExpressionMatchIterator it = pattern.globalMatch(text); it.hasNext(); it.next())
        ++matches;
    return matches;
}

bool isBlank(const QString &text)
{
    // An empty text is blank too, since the star accepts no characters.
    static const QRegularExpression blank(QStringLiteral(
        "\\A[\\t\\n\\x{0B}\\f\\r \\x{A0}\\x{1680}\\x{2000}-\\x{200A}\\x{2028}\\x{2029}\\x{202F}\\x{205F}\\x{3000}\\x{FEFF}]*\\z"));
    return blank.match(text).hasMatch();
}

DetectedLanguage reference(const QString &text)
{
    // The patterns are lower case and set no case option, so the text has to be lowered before
    // counting.
    const QString lowered = ww::Utf16::regexSubject(QLocale::system().toLower(text));
    if (isBlank(lowered))
        return DetectedLanguage::unknown;
    std::array<std::pair<DetectedLanguage, int>, 4> scores;
    for (std::size_t i = 0; i < scores.size(); ++i) {
        const Entry &entry = entries()[i];
        // An empty pattern would match at every position, so English gets no accent points.
        const int accents = entry.accents.pattern().isEmpty() ? 0 : count(entry.accents, lowered);
        scores[i] = {entry.language, 3 * accents + count(entry.words, lowered)};
    }
    std::stable_sort(scores.begin(), scores.end(), [](const auto &a, const auto &b) { return a.second > b.second; });
    if (scores[0].second == 0)
        return DetectedLanguage::unknown;
    // A lone scorer wins even with 1 point; otherwise the lead has to be at least 2. "für und"
    // gives de 3 + 1 = 4, and tr and fr 3 each for the ü, so it is mixed; "für und mit" gives 5 to
    // 3, so de.
    if (scores[1].second < 1 || scores[0].second - scores[1].second >= 2)
        return scores[0].first;
    return DetectedLanguage::mixed;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // With one text asked for, a 0xFFFF unit stays in it, and an odd last byte is dropped.
    const QString text = ww::fuzz::text(data, size);
    if (ww::LanguageDetector::detect(text) != reference(text))
        std::abort();
    return 0;
}
