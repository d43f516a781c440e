/*
 * Checks how a localizer picks its language, finds a text and fills in its placeholders. The
 * setting and the preferred languages resolve to one supported language, and a lookup is then
 * asked for that language's text, next for the English one, with the key itself as the last
 * resort. Formatting walks the same chain but also moves on when a text's placeholders do not fit
 * the arguments, and it writes numbers for the resolved language throughout. Most tests replace
 * the compiled tables with small ones in memory, passed in as the lookup.
 */
#include "app/services/localization/Localizer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

using namespace ww;

namespace {

// The tables are moved into the closure, so the lookup stays valid after the caller's own tables
// are gone.
Localizer::Lookup lookupIn(Localizer::Tables tables)
{
    return [tables = std::move(tables)](const QString &language, const QString &key) {
        return Localizer::find(tables, language, key);
    };
}

TEST(Localizer, ResolvesTheSettingThenThePreferredLanguages)
{
    struct Case {
        const char *setting;
        QStringList preferred;
        const char *resolved;
    };
    // With "system", the first preferred language whose base code is supported wins: pt_BR is
    // passed over and fr-CA gives fr. Entries without any code, such as "--", are skipped, and
    // "german" does not match de. Any other setting must be an exact lower-case code; "DE" and
    // "de-DE" give English without a look at the preferred list.
    const Case cases[] = {
        {"system", {"de-CH", "en-US"}, "de"},
        {"system", {"pt_BR", "fr-CA"}, "fr"},
        {"system", {"zh-Hans-CN"}, "en"},
        {"system", {}, "en"},
        {"system", {"FR-fr"}, "fr"},
        {"system", {"", "--", "_tr_TR"}, "tr"},
        {"system", {"german", "de"}, "de"},
        {"fr", {"de-DE"}, "fr"},
        {"tr", {}, "tr"},
        {"DE", {"de-DE"}, "en"},
        {"System", {"de-DE"}, "en"},
        {"", {"de-DE"}, "en"},
        {"de-DE", {"fr"}, "en"},
    };
    for (const Case &c : cases) {
        const Localizer localizer(QString::fromUtf8(c.setting), c.preferred);
        // The setting is kept as given even when it cannot be used; only the resolved language
        // falls back.
        EXPECT_EQ(localizer.language(), QString::fromUtf8(c.setting));
        EXPECT_EQ(localizer.resolvedLanguage(), QString::fromUtf8(c.resolved)) << c.setting << " " << c.preferred.join(u',').toStdString();
    }
}

TEST(Localizer, BaseCodeComponentsSplitAtEveryDashAndUnderscore)
{
    EXPECT_EQ(Localizer::baseCodeComponents(QStringLiteral("zh-Hans_CN")), (QStringList{"zh", "Hans", "CN"}));
    // Empty parts are dropped, so leading or doubled separators do not shift the base code away
    // from the first place. That is how "_tr_TR" above still resolves to tr.
    EXPECT_EQ(Localizer::baseCodeComponents(QStringLiteral("__en--US_")), (QStringList{"en", "US"}));
    EXPECT_EQ(Localizer::baseCodeComponents(QStringLiteral("-_-")), QStringList());
}

TEST(Localizer, TextFallsBackToEnglishThenToTheKey)
{
    // An empty translation counts as present, so "empty" stays empty in German rather than turning
    // into the English text. The fallback runs one way: a key known only in German gives English
    // users the key.
    const Localizer::Tables tables = {
        {"en", {{"both", "Both"}, {"english", "English only"}, {"empty", "Not empty"}}},
        {"de", {{"both", "Beide"}, {"empty", ""}, {"german", "Nur Deutsch"}}},
    };
    struct Case {
        const char *language;
        const char *key;
        const char *text;
    };
    const Case cases[] = {
        {"de", "both", "Beide"},     {"de", "english", "English only"}, {"de", "absent.key", "absent.key"},
        {"de", "empty", ""},         {"en", "german", "german"},        {"fr", "both", "Both"},
    };
    for (const Case &c : cases) {
        const Localizer localizer(QString::fromUtf8(c.language), {}, lookupIn(tables));
        const QString text = localizer.text(QString::fromUtf8(c.key));
        EXPECT_EQ(text, QString::fromUtf8(c.text)) << c.language << " " << c.key;
        // An empty translation must come back as an empty text, not a null one; the comparison
        // above cannot see this, since Qt treats the two as equal.
        EXPECT_FALSE(text.isNull()) << c.key;
    }
}

TEST(Localizer, MissingOrBrokenTableBehavesAsAnAbsentLanguage)
{
    const QTemporaryDir dir;
    // The English file keeps its good entry and loses only the one that is not text. The French
    // file is cut off and the Turkish one is an array, so neither becomes a table, and German has
    // no file. That leaves one table.
    const std::pair<const char *, QByteArray> files[] = {
        {"en.json", R"({"greeting": "Hello", "count": 5})"},
        {"fr.json", R"({"greeting": "Bonjour")"},
        {"tr.json", R"(["greeting", "Merhaba"])"},
    };
    for (const auto &[name, bytes] : files) {
        // Local to the loop body, so its destructor closes the file and flushes the bytes before
        // the tables are loaded.
        QFile file(dir.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    const Localizer::Tables tables = Localizer::loadTables(dir.path());
    EXPECT_EQ(tables.size(), 1u);
    for (const char *language : {"de", "fr", "tr"}) {
        const Localizer localizer(QString::fromUtf8(language), {}, lookupIn(tables));
        EXPECT_EQ(localizer.text(QStringLiteral("greeting")), QStringLiteral("Hello")) << language;
        EXPECT_EQ(localizer.text(QStringLiteral("count")), QStringLiteral("count")) << language;
    }
}

TEST(Localizer, CompiledTablesExistForEveryLanguage)
{
    // Checked on the bundles directly, because a missing table would otherwise go unnoticed: its
    // texts would quietly appear in English.
    for (const QString &language : Localizer::supportedLanguages())
        EXPECT_TRUE(Localizer::bundles().contains(language)) << language.toStdString();
    EXPECT_EQ(Localizer(QStringLiteral("de"), {}).text(QStringLiteral("no.such.key")), QStringLiteral("no.such.key"));
}

// The translation (when given) and the English text of one key, the arguments, the result.
struct FormatCase {
    const char *language;
    // Null means the language has no translation of the key, which is not the same as an empty
    // one.
    const char *local;
    const char *english;
    std::vector<FormatArgument> arguments;
    const char *expected;
};

// The key "k" formatted by a localizer for the case's language over the case's two texts.
QString formatted(const FormatCase &c)
{
    // The English text goes in first, so a row for "en" has to leave its translation null or it
    // would replace that text.
    Localizer::Tables tables = {{"en", {{"k", QString::fromUtf8(c.english)}}}};
    if (c.local)
        tables[QString::fromUtf8(c.language)].insert("k", QString::fromUtf8(c.local));
    return Localizer(QString::fromUtf8(c.language), {}, lookupIn(tables)).format(QStringLiteral("k"), c.arguments);
}

TEST(Localizer, FormatWritesNumbersForTheResolvedLanguage)
{
    // Placeholders get the language's decimal sign but no grouping: 1234.567 with two decimals
    // becomes 1234,57 and 1200 stays 1200. Numbered placeholders may reorder or repeat arguments,
    // and a text may leave arguments unused. An empty translation is a valid result here too.
    const FormatCase cases[] = {
        {"de", "%.1f s", "%.1f s", {1.5}, "1,5 s"},
        {"en", nullptr, "%.1f s", {1.5}, "1.5 s"},
        {"fr", "%.2f s", "%.1f s", {1234.567}, "1234,57 s"},
        {"tr", "%.1f sn", "%.1f s", {0.3}, "0,3 sn"},
        {"de", "%d Änderungen", "%d edits", {1200}, "1200 Änderungen"},
        {"de", "%ld", "%ld", {-3}, "-3"},
        {"en", nullptr, "%lld", {std::int64_t{9223372036854775807}}, "9223372036854775807"},
        {"de", "%.0f %%", "%.0f%%", {99.5}, "100 %"},
        {"de", "%2$@ vor %1$@", "%1$@ before %2$@", {u"A", u"B"}, "B vor A"},
        {"de", "%1$@ und %1$@", "%1$@ and %1$@", {u"X"}, "X und X"},
        {"tr", "%@ 😀 %d", "%@ %d", {u"ğ", 2}, "ğ 😀 2"},
        {"de", "Fertig", "Done", {3, u"unused"}, "Fertig"},
        {"de", "", "Not empty %d", {3}, ""},
    };
    for (const FormatCase &c : cases) {
        EXPECT_EQ(formatted(c), QString::fromUtf8(c.expected))
            << c.language << " " << (c.local ? c.local : c.english);
    }
}

TEST(Localizer, FormatThatDoesNotFitFallsBackToEnglishThenToTheKey)
{
    // An argument is not converted to fit: the whole number 2 does not suit %.1f, so both texts
    // fail and the key remains. Asking for more arguments than there are, mixing numbered and
    // plain placeholders, a field width, a precision without digits or with three, and a lone
    // percent sign each rule a text out. For example, "%d%" is refused and the English "%d%%"
    // gives 7%.
    const FormatCase cases[] = {
        {"de", "%d Sekunden", "%@ seconds", {u"5"}, "5 seconds"},
        {"de", "%@ Sekunden", "%@ seconds", {5}, "k"}, // neither fits: the key
        {"de", "%.1f s", "%.1f s", {2}, "k"},
        {"de", "%@ und %@", "%@", {u"a"}, "a"},
        {"de", "%3$@", "%1$@", {u"a", u"b"}, "a"},
        {"de", "%0$@", "%1$@", {u"a"}, "a"},
        {"de", "%1$@ %@", "%@ %@", {u"a", u"b"}, "a b"},
        {"de", "%s", "%@", {u"a"}, "a"},
        {"de", "%n%@", "%@", {u"a"}, "a"},
        {"de", "%x", "%d", {7}, "7"},
        {"de", "50% von %d", "50%% of %d", {7}, "50% of 7"},
        {"de", "%d%", "%d%%", {7}, "7%"},
        {"de", "%5d", "%d", {7}, "7"},
        {"de", "%.f", "%.1f", {7.0}, "7,0"}, // the English text, German numbers
        {"de", "%.123f", "%.3f", {7.0}, "7,000"},
        {"de", "%1$.1f %2$lld", "%1$.1f %2$lld", {u"a", 2}, "k"},
        {"de", nullptr, "%d", {}, "k"},
    };
    for (const FormatCase &c : cases) {
        EXPECT_EQ(formatted(c), QString::fromUtf8(c.expected))
            << (c.local ? c.local : "(none)") << " / " << c.english;
    }
}

TEST(TextFormat, NumbersSequentialPlaceholdersInOrder)
{
    const TextFormat format = TextFormat::parse(u"%@: %d of %.2f, 100%%");
    ASSERT_TRUE(format.isWellFormed());
    using P = TextFormat::Placeholder;
    using K = TextFormat::Kind;
    // Plain placeholders are numbered from 1 as they appear, and %% does not produce one. The
    // other fields are the kind, the decimals (0 where there are none), the conversion as written
    // and whether the position was given explicitly.
    EXPECT_EQ(format.placeholders(), (std::vector<P>{{1, K::text, 0, "@", false}, {2, K::integer, 0, "d", false},
                                                     {3, K::floating, 2, ".2f", false}}));

    const TextFormat positional = TextFormat::parse(u"%2$lld %1$@");
    ASSERT_TRUE(positional.isWellFormed());
    // The list keeps the order in the text, so the placeholder for argument 2 comes first.
    EXPECT_EQ(positional.placeholders(), (std::vector<P>{{2, K::integer, 0, "lld", true}, {1, K::text, 0, "@", true}}));

    // A stray percent sign is skipped by the scan but makes the format unusable.
    const TextFormat stray = TextFormat::parse(u"50% and %d");
    EXPECT_FALSE(stray.isWellFormed());
    EXPECT_EQ(stray.placeholders().size(), 1u);
    // The one argument would fit the placeholder that was found, so the refusal comes from the
    // stray percent sign alone.
    EXPECT_FALSE(stray.apply(std::vector<FormatArgument>{1}, QLocale::c()));
}

} // namespace
