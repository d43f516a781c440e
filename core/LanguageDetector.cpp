#include "core/LanguageDetector.h"

#include "core/Utf16.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace ww::LanguageDetector {

namespace {

// A word boundary where only A-Z, a-z, 0-9 and underscore are word characters, so an accented
// letter next to a stop word does not hide it ("müde" ends in "de").
constexpr char16_t boundary[] = u"(?:(?<=[A-Za-z0-9_])(?![A-Za-z0-9_])|(?<![A-Za-z0-9_])(?=[A-Za-z0-9_]))";

struct Language {
    DetectedLanguage language;
    const char16_t *accents; // nullptr: no accent term
    const char16_t *words;
};

// Ranking order: equal scores keep this order.
constexpr std::array<Language, 4> languages{{
    {DetectedLanguage::tr, u"[çğıöşü]", u"ve|bir|bu|için|ile|çok|de|da"},
    {DetectedLanguage::de, u"[äöüß]", u"und|der|die|das|ist|nicht|mit"},
    {DetectedLanguage::fr, u"[àâçéèêëîïôùûüÿœ]", u"le|la|les|de|des|et|est|pour"},
    {DetectedLanguage::en, nullptr, u"the|and|is|are|to|of|for|with"},
}};

constexpr int accentWeight = 3;

QRegularExpression compiled(const QString &pattern)
{
    QRegularExpression expression(pattern);
    if (!expression.isValid())
        qFatal("language detector: invalid pattern at offset %lld", static_cast<long long>(expression.patternErrorOffset()));
    // Compile now, inside the one-time initialisation, so concurrent callers only ever read it.
    expression.optimize();
    return expression;
}

struct Patterns {
    std::array<QRegularExpression, languages.size()> accents; // invalid (unused) where a language has none
    std::array<QRegularExpression, languages.size()> words;
};

const Patterns &patterns()
{
    static const Patterns instance = [] {
        Patterns made;
        const QString edge = QString::fromUtf16(boundary);
        for (std::size_t i = 0; i < languages.size(); ++i) {
            if (languages[i].accents)
                made.accents[i] = compiled(QString::fromUtf16(languages[i].accents));
            made.words[i] = compiled(edge + QStringLiteral("(?:") + QString::fromUtf16(languages[i].words) + u')' + edge);
        }
        return made;
    }();
    return instance;
}

int countMatches(const QRegularExpression &expression, const QString &text)
{
    int count = 0;
    for (QRegularExpressionMatchIterator it = expression.globalMatch(text); it.hasNext(); it.next())
        ++count;
    return count;
}

// Tab, U+000A to U+000D, space, U+00A0, U+1680, U+2000 to U+200A, U+2028, U+2029, U+202F, U+205F, U+3000, U+FEFF.
bool isBlankUnit(char16_t unit)
{
    switch (unit) {
    case u'\t': case u'\n': case u'\v': case u'\f': case u'\r': case u' ':
    case 0x00A0: case 0x1680: case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000: case 0xFEFF:
        return true;
    default:
        return unit >= 0x2000 && unit <= 0x200A;
    }
}

} // namespace

DetectedLanguage detect(const QString &text)
{
    QString lowered = QLocale::system().toLower(text);
    if (std::optional<QString> wellFormed = Utf16::repaired(lowered))
        lowered = std::move(*wellFormed);
    // Every blank character is in the Basic Multilingual Plane, so testing units is testing scalars.
    if (std::all_of(lowered.cbegin(), lowered.cend(), [](QChar c) { return isBlankUnit(c.unicode()); }))
        return DetectedLanguage::unknown;

    const Patterns &compiledPatterns = patterns();
    struct Score {
        DetectedLanguage language;
        int value;
    };
    std::array<Score, languages.size()> scores{};
    for (std::size_t i = 0; i < languages.size(); ++i) {
        int value = countMatches(compiledPatterns.words[i], lowered);
        if (languages[i].accents)
            value += accentWeight * countMatches(compiledPatterns.accents[i], lowered);
        scores[i] = {languages[i].language, value};
    }
    std::stable_sort(scores.begin(), scores.end(), [](const Score &a, const Score &b) { return a.value > b.value; });

    const Score &top = scores[0];
    const Score &second = scores[1];
    if (top.value == 0)
        return DetectedLanguage::unknown;
    if (second.value < 1 || top.value - second.value >= 2)
        return top.language;
    return DetectedLanguage::mixed;
}

} // namespace ww::LanguageDetector
