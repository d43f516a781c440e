// The editor window's texts: fallbacks, formatting in the app language, fixed names.
#include "app/editor/MainStrings.h"
#include "app/services/settings/ProviderDisplayName.h"
#include "core/correction/Models.h"

#include <gtest/gtest.h>

using namespace ww;

namespace {

Localizer::Lookup tables(Localizer::Tables data)
{
    return [data](const QString &language, const QString &key) { return Localizer::find(data, language, key); };
}

TEST(MainStrings, FallsBackToEnglishThenToTheKey)
{
    const Localizer::Tables data{{"en", {{"main.dismiss", "Dismiss"}}}, {"tr", {{"main.correct", "Düzelt"}}}};
    const MainStrings turkish(Localizer("tr", {}, tables(data)));
    EXPECT_EQ(turkish.correct, "Düzelt");
    EXPECT_EQ(turkish.dismiss, "Dismiss");
    EXPECT_EQ(turkish.clear, "main.clear");
    EXPECT_EQ(turkish.acceptEdit("a", "b"), "main.acceptEdit");
}

// Duration and cost written by the app language's conventions, never a point beside a comma; a
// language the detector could not tell is not named.
TEST(MainStrings, ReviewMetaJoinsThePresentPartsInTheAppLanguage)
{
    const MainStrings german(Localizer("de", {}));
    EXPECT_EQ(german.reviewMeta(DetectedLanguage::de, QString("GPT-5.4 Mini"), 1.234, 0.0),
              "Deutsch \u00B7 GPT-5.4 Mini \u00B7 1,2\u00A0s \u00B7 0,0000\u00A0$");
    EXPECT_EQ(german.reviewMeta(DetectedLanguage::de, std::nullopt, std::nullopt, std::nullopt), "Deutsch");
    const MainStrings english(Localizer("en", {}));
    EXPECT_EQ(english.reviewMeta(DetectedLanguage::en, QString("x"), 12.34, 0.003), "English \u00B7 x \u00B7 12.3\u00A0s \u00B7 $0.0030");
    const MainStrings turkish(Localizer("tr", {}));
    EXPECT_EQ(turkish.reviewMeta(DetectedLanguage::tr, QString("x"), 1.46, 0.0123), "Türkçe \u00B7 x \u00B7 1,5\u00A0sn \u00B7 $0,0123");
    EXPECT_EQ(english.reviewMeta(DetectedLanguage::mixed, std::nullopt, std::nullopt, std::nullopt), "Mixed");
    for (const QString &language : Localizer::supportedLanguages()) {
        const MainStrings strings(Localizer(language, {}));
        const QString unknown = strings.languageName(DetectedLanguage::unknown);
        const QString full = strings.reviewMeta(DetectedLanguage::unknown, QString("x"), 2.0, 0.01);
        EXPECT_TRUE(full.startsWith("x \u00B7 ")) << language.toStdString() << ": " << full.toStdString();
        EXPECT_FALSE(full.contains(unknown)) << language.toStdString();
        EXPECT_EQ(strings.reviewMeta(DetectedLanguage::unknown, QString("x"), std::nullopt, std::nullopt), "x") << language.toStdString();
        EXPECT_EQ(strings.reviewMeta(DetectedLanguage::unknown, std::nullopt, std::nullopt, std::nullopt), "") << language.toStdString();
    }
}

TEST(MainStrings, FormattedTextsUseTheirArgumentsAndNamesAreFixed)
{
    const MainStrings strings(Localizer("en", {}));
    EXPECT_TRUE(strings.missingKey("Anthropic").contains("Anthropic"));
    EXPECT_TRUE(strings.retryPrompt("OpenRouter Free").contains("OpenRouter Free"));
    EXPECT_TRUE(strings.editsAccepted(0, 5).contains('0'));
    EXPECT_TRUE(strings.editsAccepted(0, 5).contains('5'));
    EXPECT_EQ(strings.rejectEdit("recieve", "receive"), "Reject: recieve \u2192 receive");
    EXPECT_EQ(strings.acceptEdit("\u2205", "the"), "Accept: \u2205 \u2192 the");
    EXPECT_EQ(strings.emptyEdit, "\u2205");
    for (const QString &language : Localizer::supportedLanguages()) {
        const MainStrings other(Localizer(language, {}));
        EXPECT_EQ(other.providerName(Provider::apple), providerDisplayName(Provider::apple, other.localizer()));
        EXPECT_EQ(other.modelName(*Models::model(u"apple-on-device")), other.providerName(Provider::apple));
        EXPECT_EQ(other.providerName(Provider::openrouter), "OpenRouter");
        EXPECT_NE(other.styleName(WritingStyle::concise), "style.concise") << language.toStdString();
        EXPECT_NE(other.languageName(DetectedLanguage::mixed), "language.mixed") << language.toStdString();
        EXPECT_NE(other.correct, "main.correct") << language.toStdString();
    }
}

} // namespace
