/*
 * Checks the indicator's texts on two levels. Small hand-made tables show how a text is looked up,
 * falls back to English and then to its key, and has its placeholders filled. The localizer's own
 * tables are then walked in every supported language to show that no text is missing and no
 * placeholder is left over. Each test builds a localizer for one language, wraps it in the strings
 * object and compares what comes out.
 */
#include "app/hotkey/indicator/IndicatorStrings.h"

#include "app/services/settings/ProviderDisplayName.h"
#include "core/correction/Models.h"

#include <gtest/gtest.h>

using namespace ww;

namespace {

// Builds a localizer that looks texts up in the given tables instead of its own.
Localizer tables(const QString &language, Localizer::Tables tables)
{
    // The tables move into the lookup function, which owns them from then on, so callers may pass
    // a temporary.
    return Localizer(language, {}, [tables = std::move(tables)](const QString &code, const QString &key) {
        return Localizer::find(tables, code, key);
    });
}

// German lacks most keys on purpose, to show the fallback, and swaps the two numbered arguments,
// to show that they are filled by number and not by order. The singular carries a %d that must
// come out as it stands.
const Localizer::Tables formats = {
    {QStringLiteral("en"),
     {{"indicator.edits.one", "one edit %d"},
      {"indicator.edits.other", "%d edits"},
      {"indicator.duration", "%.1f s"},
      {"indicator.missingKey", "Add %@"},
      {"indicator.correctionFailed", "%1$@: %2$@"},
      {"indicator.replaced", "Replaced"}}},
    {QStringLiteral("de"), {{"indicator.duration", "%.1f s"}, {"indicator.correctionFailed", "%2$@ (%1$@)"}}},
};

TEST(IndicatorStrings, CountsDurationsAndFailuresAreFormatted)
{
    const IndicatorStrings english(tables(QStringLiteral("en"), formats));
    EXPECT_EQ(english.edits(1), QStringLiteral("one edit %d")); // unformatted
    EXPECT_EQ(english.edits(0), QStringLiteral("0 edits"));
    EXPECT_EQ(english.edits(2), QStringLiteral("2 edits"));
    // Milliseconds become seconds with one decimal: 1500 / 1000 = 1.5.
    EXPECT_EQ(english.duration(1500), QStringLiteral("1.5 s"));
    EXPECT_EQ(english.missingKey(providerDisplayName(Provider::openai)), QStringLiteral("Add OpenAI"));
    EXPECT_EQ(english.correctionFailed(QStringLiteral("Mistral"), QStringLiteral("Rate limited")), QStringLiteral("Mistral: Rate limited"));

    // The German pattern for durations is the same as the English one, so the comma in 1,5 comes
    // from the language and not from the table.
    const IndicatorStrings german(tables(QStringLiteral("de"), formats));
    EXPECT_EQ(german.duration(1500), QStringLiteral("1,5 s"));
    EXPECT_EQ(german.correctionFailed(QStringLiteral("Mistral"), QStringLiteral("Zu viele")), QStringLiteral("Zu viele (Mistral)"));
    EXPECT_EQ(german.doneText(DoneKind::replaced), QStringLiteral("Replaced")); // English fallback
}

TEST(IndicatorStrings, StyleNamesAreLookedUpWhenCalledAndFallBackToTheKey)
{
    // French has no table here and English holds a single style, so one name is found by the
    // fallback and the other is found nowhere and comes back as its key.
    const IndicatorStrings strings(tables(QStringLiteral("fr"), {{QStringLiteral("en"), {{"style.formal", "Formal"}}}}));
    EXPECT_EQ(strings.styleName(WritingStyle::formal), QStringLiteral("Formal"));
    EXPECT_EQ(strings.styleName(WritingStyle::collaborative), QStringLiteral("style.collaborative"));
}

// A provider's own name is the same in every language; the words for the model on this computer are
// the language's.
TEST(IndicatorStrings, ProviderNamesAreTheSameInEveryLanguage)
{
    for (const auto &[language, onDevice] : {std::pair{"en", "On this computer"}, std::pair{"de", "Auf diesem Computer"},
                                             std::pair{"fr", "Sur cet ordinateur"}, std::pair{"tr", "Bu bilgisayarda"}}) {
        // Without a lookup function of its own the localizer reads its built-in tables, so the
        // real translations are compared here.
        const IndicatorStrings strings(Localizer(QString::fromLatin1(language), {}));
        QStringList names;
        for (Provider provider : allCases<Provider>())
            names << strings.providerName(provider);
        // The names follow the order of the enum's cases, with the on-device one last. A provider
        // added or moved makes this fail until the list is changed too.
        EXPECT_EQ(names, (QStringList{"OpenAI", "Anthropic", "Mistral", "OpenRouter", QString::fromUtf8(onDevice)})) << language;
        // The on-device model goes by the same words as its provider.
        EXPECT_EQ(strings.modelName(*Models::model(u"apple-on-device")), QString::fromUtf8(onDevice)) << language;
    }
}

// The compiled tables hold every text of the indicator in every language.
TEST(IndicatorStrings, EveryTextIsInEveryTable)
{
    for (const QString &language : Localizer::supportedLanguages()) {
        const Localizer localizer(language, {});
        const IndicatorStrings strings(localizer);
        // A new text of the indicator has to be added to this list by hand to be covered. The
        // singular count stands here and not among the formatted texts below, since it is returned
        // without formatting.
        const QStringList texts{strings.correcting, strings.replaced, strings.copied, strings.unchanged, strings.restored,
                                strings.selectTextFirst, strings.accessibilityRequired, strings.keychainUnreadable,
                                strings.unreadableClipboard, strings.unreadableKeys, strings.unreadableTerminal,
                                strings.unreadableWindow, strings.unreadableLate, strings.unreadableNotHandedOver,
                                strings.unreadableTooLong,
                                strings.onDeviceUnavailable(std::nullopt, QString()), strings.focusChanged, strings.notConfirmed, strings.notRestored, strings.pasteFailed,
                                strings.timedOut, strings.alreadyWorking, strings.activeAppUnavailable, strings.shortcutUnavailable,
                                strings.undoUnavailable, strings.undoFailed, strings.undo, strings.review, strings.openSettings,
                                strings.openSystemSettings, strings.edits(1), strings.styleName(WritingStyle::concise)};
        // A key found in no table comes back as itself, so a text that starts with a key's prefix
        // is a missing one.
        for (const QString &text : texts) {
            EXPECT_FALSE(text.startsWith(QStringLiteral("indicator.")) || text.startsWith(QStringLiteral("common.")) ||
                         text.startsWith(QStringLiteral("style.")))
                << language.toStdString() << ": " << text.toStdString();
        }
        // The arguments contain no percent sign themselves, so one in the result can only be a
        // placeholder that was not filled.
        for (const QString &formatted : {strings.missingKey(QStringLiteral("OpenAI")), strings.correctionFailed(QStringLiteral("OpenAI"), QStringLiteral("boom")),
                                         strings.edits(3), strings.duration(2500)}) {
            EXPECT_FALSE(formatted.contains(QLatin1Char('%')) || formatted.startsWith(QStringLiteral("indicator.")))
                << language.toStdString() << ": " << formatted.toStdString();
        }
        // A translation that left the placeholder out altogether would pass the check for percent
        // signs but lose the reason for the failure, so the reason is looked for as well.
        EXPECT_TRUE(strings.correctionFailed(QStringLiteral("OpenAI"), QStringLiteral("boom")).contains(QStringLiteral("boom")));
    }
}

} // namespace
