#include "core/review/LanguageDetector.h"

#include "core/review/TokenWhitespace.h"
#include "core/text/Pcre2Pattern.h"
#include "core/text/Utf16.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace ww::LanguageDetector {

namespace {

// The word boundary is PCRE2's \b: without Unicode properties its word characters are exactly
// A-Z, a-z, 0-9 and underscore, so it is
// (?:(?<=[A-Za-z0-9_])(?![A-Za-z0-9_])|(?<![A-Za-z0-9_])(?=[A-Za-z0-9_])) in one cheap step.
// An accented letter next to a stop word does not hide it ("müde" ends in "de").
constexpr char16_t boundary[] = u"\\b";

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

// PCRE2 itself rather than QRegularExpression: counting reuses one match block instead of
// allocating a match object per hit, which on 100,000 units of prose is most of the time.
struct Patterns {
    std::array<std::unique_ptr<Pcre2Pattern>, languages.size()> accents; // null where a language has none
    std::array<std::unique_ptr<Pcre2Pattern>, languages.size()> words;
};

// Compiled once per process; the compiled code is only read afterwards, from any thread.
const Patterns &patterns()
{
    static const Patterns instance = [] {
        Patterns made;
        for (std::size_t i = 0; i < languages.size(); ++i) {
            if (languages[i].accents)
                made.accents[i] = std::make_unique<Pcre2Pattern>(languages[i].accents, Pcre2Pattern::Mode::utf);
            made.words[i] = std::make_unique<Pcre2Pattern>(std::u16string(boundary) + u"(?:" + languages[i].words + u")" + boundary,
                                                          Pcre2Pattern::Mode::utf);
        }
        return made;
    }();
    return instance;
}

} // namespace

DetectedLanguage detect(const QString &text)
{
    // Unicode's own lowercasing, the same under every locale: a Turkish one would make the I of
    // English capitals a dotless ı and count it as Turkish.
    QString lowered = text.toLower();
    // The patterns match without a UTF check, so an unpaired surrogate is made U+FFFD first.
    if (std::optional<QString> wellFormed = Utf16::repaired(lowered))
        lowered = std::move(*wellFormed);
    // Every blank character is in the Basic Multilingual Plane, so testing units is testing scalars.
    if (std::all_of(lowered.cbegin(), lowered.cend(), [](QChar c) { return isTokenWhitespace(c.unicode()); }))
        return DetectedLanguage::unknown;

    const Patterns &compiledPatterns = patterns();
    struct Score {
        DetectedLanguage language;
        int value;
    };
    std::array<Score, languages.size()> scores{};
    for (std::size_t i = 0; i < languages.size(); ++i) {
        auto value = static_cast<int>(compiledPatterns.words[i]->count(lowered));
        if (compiledPatterns.accents[i])
            value += accentWeight * static_cast<int>(compiledPatterns.accents[i]->count(lowered));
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
