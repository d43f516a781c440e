// The settings texts: the look-up rule, the value-dependent texts, and every key present in all
// four tables.
#include "app/settings/SettingsStrings.h"
#include "app/services/ondevice/OnDeviceReasonText.h"
#include "app/services/settings/ProviderDisplayName.h"
#include "app/services/settings/ProviderKeyURL.h"
#include "tests/settings/SettingsFixture.h"

#include <QHash>

#include <gtest/gtest.h>

using namespace ww;
using namespace ww::test;

namespace {

// Checks SettingsStrings over two kinds of Localizer. withTables() gives one whose look-up sees
// only the small tables a test passes in, which makes each step of the fallback visible; the
// look-up keeps its own copy of them, so the Localizer may outlive the argument. stringsIn() gives
// one over the compiled tables, used to check real wording and number formats in the four
// languages. The last test wraps the compiled look-up to note which keys a language lacks before
// the fallback hides them.
Localizer withTables(const QString &language, Localizer::Tables tables)
{
    return Localizer(language, {}, [tables](const QString &code, const QString &key) -> std::optional<QString> {
        return Localizer::find(tables, code, key);
    });
}

TEST(SettingsStrings, FallsBackToEnglishThenToTheKey)
{
    // German holds a single key, so each expectation below takes a different path: tabGeneral is
    // found in German, tabSound only in English, and noModels in neither, which leaves the key
    // itself as the text.
    const Localizer localizer = withTables(QStringLiteral("de"), {
        {QStringLiteral("en"), {{QStringLiteral("settings.tabSound"), QStringLiteral("Sound")},
                                {QStringLiteral("update.lastChecked"), QStringLiteral("Last checked: %@")}}},
        {QStringLiteral("de"), {{QStringLiteral("settings.tabGeneral"), QStringLiteral("Allgemein")}}},
    });
    const SettingsStrings strings(localizer);
    EXPECT_EQ(strings.tabGeneral, QStringLiteral("Allgemein"));
    EXPECT_EQ(strings.tabSound, QStringLiteral("Sound"));
    EXPECT_EQ(strings.noModels, QStringLiteral("settings.noModels"));
    // The format comes from the English table, and the argument still replaces its %@ although the
    // language is German.
    EXPECT_EQ(strings.update.lastChecked(QStringLiteral("nie")), QStringLiteral("Last checked: nie"));
    // A format no table has is the key, which holds no placeholder.
    EXPECT_EQ(strings.volumePercent(40), QStringLiteral("settings.volumePercent"));
    EXPECT_EQ(withTables(QStringLiteral("en"), {}).format(QStringLiteral("update.lastChecked"), {u"x"}),
              QStringLiteral("update.lastChecked"));
}

TEST(SettingsStrings, LanguageNamesMatchTheFourCodesExactly)
{
    const SettingsStrings strings = stringsIn(QStringLiteral("en"));
    EXPECT_EQ(strings.languageName(QStringLiteral("tr")), QStringLiteral("Turkish"));
    // Matching is case-sensitive, so "TR" is as unknown as "es". An unknown or empty code gives
    // the same name as "system" and not an empty text.
    for (const char *other : {"system", "TR", "es", ""})
        EXPECT_EQ(strings.languageName(QString::fromLatin1(other)), QStringLiteral("System default")) << other;
}

TEST(SettingsStrings, ProviderTexts)
{
    for (const char *language : {"en", "de", "fr", "tr"}) {
        SCOPED_TRACE(language);
        const SettingsStrings strings = stringsIn(QString::fromLatin1(language));
        // Both sides use the same localizer, so the label in Settings can't drift from the name
        // that providerDisplayName gives.
        EXPECT_EQ(strings.providerLabel(Provider::apple), providerDisplayName(Provider::apple, strings.localizer()));
        EXPECT_TRUE(strings.providerLabel(Provider::mistral).contains(QStringLiteral("Mistral")));
        EXPECT_TRUE(strings.providerKeyHint(Provider::openai).contains(QStringLiteral("OpenAI Platform")));
        EXPECT_TRUE(strings.providerKeyHint(Provider::anthropic).contains(QStringLiteral("Anthropic Console")));
        EXPECT_TRUE(strings.providerKeyHint(Provider::mistral).contains(QStringLiteral("Mistral Console")));
        // Apple's hint is the on-device text, where the three providers above name the site that
        // issues their keys.
        EXPECT_EQ(strings.providerKeyHint(Provider::apple), strings.onDeviceHint);
        // Goes through allCases, Apple included, so a provider added later without a valid https
        // address fails here.
        for (Provider provider : allCases<Provider>()) {
            const QUrl url = strings.providerKeyURL(provider);
            EXPECT_TRUE(url.isValid() && url.scheme() == QStringLiteral("https")) << rawValue(provider).toStdString();
        }
    }
}

TEST(SettingsStrings, NumbersUseTheLanguagesFormats)
{
    EXPECT_EQ(stringsIn(QStringLiteral("en")).volumePercent(40), QStringLiteral("40%"));
    // The language decides where the sign goes: 40 becomes "%40" in Turkish, "40%" in English, and
    // in German has a no-break space before the sign. An ordinary space there would fail the
    // comparison.
    EXPECT_EQ(stringsIn(QStringLiteral("tr")).volumePercent(40), QStringLiteral("%40"));
    EXPECT_EQ(stringsIn(QStringLiteral("de")).volumePercent(40), QStringLiteral("40\u00a0%"));
    EXPECT_EQ(stringsIn(QStringLiteral("fr")).lastDays(30), QStringLiteral("30 derniers jours"));
    EXPECT_EQ(stringsIn(QStringLiteral("tr")).lastDays(90), QStringLiteral("Son 90 gün"));
}

// Only Settings has the address field: a text shown elsewhere says where it is.
TEST(SettingsStrings, OnDeviceTextsOutsideSettingsSayWhereTheAddressIs)
{
    const QString address = QStringLiteral("http://127.0.0.1:1/v1");
    for (const char *language : {"en", "de", "fr", "tr"}) {
        SCOPED_TRACE(language);
        const SettingsStrings strings = stringsIn(QString::fromLatin1(language));
        for (auto reason : {OnDeviceUnavailableReason::notEnabled, OnDeviceUnavailableReason::nameNotResolved,
                            OnDeviceUnavailableReason::addressTooLong}) {
            SCOPED_TRACE(static_cast<int>(reason));
            // Compares with the tab's name in the same language, so the sentence may be reworded
            // as long as it names the tab as the user sees it. The text shown inside Settings must
            // leave that name out.
            EXPECT_TRUE(onDeviceNotUsedText(strings.localizer(), reason, address).contains(strings.tabProviders));
            EXPECT_FALSE(strings.onDeviceUnavailable(reason, address).contains(strings.tabProviders));
        }
    }
}

// A value built in one language keeps speaking it, whatever is built after it.
TEST(SettingsStrings, KeepsTheLanguageItWasBuiltIn)
{
    const SettingsStrings french = stringsIn(QStringLiteral("fr"));
    // Both values exist before either is read. If the language were shared between them, the
    // French texts below would come out in German.
    const SettingsStrings german = stringsIn(QStringLiteral("de"));
    EXPECT_EQ(french.styleName(WritingStyle::concise), QStringLiteral("Concis"));
    EXPECT_EQ(german.styleName(WritingStyle::concise), QStringLiteral("Knapp"));
    // lastChecked() takes a finished text, so "never" has to come from the same value or the
    // sentence would mix languages.
    EXPECT_EQ(french.update.lastChecked(french.update.never), QStringLiteral("Dernière recherche\u00a0: jamais"));
}

// Every key the structure reads resolves in every language's own table, not through English.
TEST(SettingsStrings, EveryTextIsInAllFourTables)
{
    const SettingsStrings english = stringsIn(QStringLiteral("en"));
    for (const char *language : {"en", "de", "fr", "tr"}) {
        SCOPED_TRACE(language);
        QStringList missing;
        // Passes every look-up on to the compiled tables and notes the misses. A key absent in
        // German is recorded here even if the English text then takes its place. The contains()
        // check lists a key once, however often it is asked for. The list is captured by
        // reference, so it must be declared before the localizer that fills it.
        const Localizer own(QString::fromLatin1(language), {}, [&missing](const QString &code, const QString &key) {
            std::optional<QString> text = Localizer::bundleLookup(code, key);
            if (!text && !missing.contains(key))
                missing.append(key);
            return text;
        });
        // Construction looks up the texts held as fields. The calls below reach those that depend
        // on an argument, and their results are dropped because only the look-ups count.
        const SettingsStrings strings(own);
        strings.languageName(QStringLiteral("system"));
        for (const char *code : {"en", "de", "fr", "tr"})
            strings.languageName(QString::fromLatin1(code));
        strings.indicatorStyleName(IndicatorStyle::pill);
        strings.indicatorStyleName(IndicatorStyle::card);
        for (Provider provider : allCases<Provider>()) {
            strings.providerLabel(provider);
            strings.providerKeyHint(provider);
        }
        // These reasons are listed by hand, unlike the providers and styles, so a new reason is
        // checked only once it is added here.
        for (auto reason : {OnDeviceUnavailableReason::deviceNotEligible, OnDeviceUnavailableReason::notEnabled,
                            OnDeviceUnavailableReason::nameNotResolved, OnDeviceUnavailableReason::modelNotReady, OnDeviceUnavailableReason::unsupported,
                            OnDeviceUnavailableReason::notAnAddress, OnDeviceUnavailableReason::addressTooLong})
            strings.onDeviceUnavailable(reason, QStringLiteral("http://127.0.0.1:1/v1"));
        for (WritingStyle style : allCases<WritingStyle>())
            strings.styleName(style);
        // The numbers are arbitrary: any value makes the format's key be looked up.
        strings.volumePercent(5);
        strings.lastDays(7);
        strings.update.lastChecked(QStringLiteral("x"));
        // On failure this prints the missing keys separated by spaces, and the trace above names
        // the language.
        EXPECT_TRUE(missing.isEmpty()) << missing.join(u' ').toStdString();
    }
}

} // namespace
