// The help window's texts and the shortcut text its model keeps fresh.
#include "app/onboarding/HelpModel.h"
#include "core/correction/Models.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace ww;

namespace {

// A localizer over tables the test writes.
Localizer localizer(const QString &language, Localizer::Tables tables)
{
    // The tables move into the closure, so the Localizer owns what its lookup reads and can
    // outlive this function's arguments. A lookup sees just the tables the test wrote, which lets
    // a test leave a key out and watch the fallback.
    return Localizer(language, {}, [tables = std::move(tables)](const QString &code, const QString &key) {
        return Localizer::find(tables, code, key);
    });
}

// The tables are built so that each step of the fallback has a witness: help.tip.title is in both
// and reads "Tipp", help.tip.text is in the English one alone and reads "English tip", and
// help.trouble.keychain.title is in neither, so the key itself is shown.
TEST(HelpStrings, LooksUpInTheLanguageThenEnglishThenShowsTheKey)
{
    const HelpStrings strings(localizer(QStringLiteral("de"),
                                        {{QStringLiteral("en"),
                                          {{QStringLiteral("help.tip.text"), QStringLiteral("English tip")},
                                           {QStringLiteral("help.tip.title"), QStringLiteral("Tip")},
                                           {QStringLiteral("help.settings.intro"), QStringLiteral("Press %@.")}}},
                                         {QStringLiteral("de"),
                                          {{QStringLiteral("help.tip.title"), QStringLiteral("Tipp")},
                                           {QStringLiteral("style.collaborative"), QStringLiteral("Kooperativ")}}}}));
    EXPECT_EQ(strings.tipTitle, QStringLiteral("Tipp"));
    EXPECT_EQ(strings.tipText, QStringLiteral("English tip"));
    EXPECT_EQ(strings.troubleKeychainTitle, QStringLiteral("help.trouble.keychain.title"));
    EXPECT_EQ(strings.styleName(WritingStyle::collaborative), QStringLiteral("Kooperativ"));
    // Neither table has a description for this style, so the key comes back and shows how it is
    // put together: "help.styles." followed by the style's name.
    EXPECT_EQ(strings.styleDescription(WritingStyle::concise), QStringLiteral("help.styles.concise"));
    // The shortcut takes the place of %@ in the template, so "Press %@." with "Ctrl+," gives
    // "Press Ctrl+,.". The last full stop belongs to the template.
    EXPECT_EQ(strings.settingsIntro(QStringLiteral("Ctrl+,")), QStringLiteral("Press Ctrl+,."));
    // With no template in the tables the key stands in for it. The key holds no %@, so the
    // shortcut has nowhere to go and the key comes back unchanged.
    EXPECT_EQ(strings.globalStep2(QStringLiteral("Ctrl+Shift+]")), QStringLiteral("help.global.step2"));
    // The result of the lookup is dereferenced without a check, so this id has to stay in the
    // model catalogue for the test to run.
    const ModelInfo free = *Models::model(u"openrouter/free");
    EXPECT_EQ(strings.modelDescription(free), QStringLiteral("model.desc.openrouter/free"));
    // Called on the class rather than on the German strings above, so their tables play no part
    // and the name reads in English.
    EXPECT_EQ(HelpStrings::providerName(Provider::apple), QStringLiteral("On this computer"));
}

// Every text of the window is written in each language's own table, with its placeholder.
TEST(HelpStrings, EveryLanguageHasItsOwnTexts)
{
    // Without a lookup as third argument the Localizer reads its default texts, which are what
    // this test is about, instead of tables written here.
    const HelpStrings english(Localizer(QStringLiteral("en"), {}));
    for (const QString &language : {QStringLiteral("de"), QStringLiteral("fr"), QStringLiteral("tr")}) {
        SCOPED_TRACE(language.toStdString());
        const HelpStrings strings(Localizer(language, {}));
        // A text missing from a language falls back to the English one, so being different from
        // English is the sign that the language has an entry of its own. This is also why English
        // is not in the loop.
        EXPECT_NE(strings.title, english.title);
        EXPECT_NE(strings.troubleNotReplacedText, english.troubleNotReplacedText);
        // A translation that lost its %@ would drop the shortcut silently. Looking for the
        // inserted text in the result catches that, here and in the four checks below.
        EXPECT_TRUE(strings.globalStep2(QStringLiteral("Ctrl+Shift+]")).contains(QStringLiteral("Ctrl+Shift+]")));
        EXPECT_TRUE(strings.customizeText(QStringLiteral("Ctrl+Shift+]")).contains(QStringLiteral("Ctrl+Shift+]")));
        EXPECT_TRUE(strings.inAppStep2(QStringLiteral("Ctrl+Return")).contains(QStringLiteral("Ctrl+Return")));
        EXPECT_TRUE(strings.globalManual(QStringLiteral("Ctrl+V")).contains(QStringLiteral("Ctrl+V")));
        EXPECT_TRUE(strings.settingsIntro(QStringLiteral("Ctrl+,")).contains(QStringLiteral("Ctrl+,")));
        // A description found in no table comes back as its key, for example
        // "model.desc.openrouter/free", so the prefix gives it away. A model added to the
        // catalogue needs a text before this passes.
        for (const ModelInfo &model : Models::all())
            EXPECT_FALSE(strings.modelDescription(model).startsWith(QStringLiteral("model.desc."))) << model.id.toStdString();
        for (const WritingStyle style : allCases<WritingStyle>())
            EXPECT_FALSE(strings.styleDescription(style).startsWith(QStringLiteral("help.styles.")));
    }
}

// The help sends the user to things by name: each name reads as the menu, the settings window, its
// tabs and buttons, and the indicator show it, in every language.
TEST(HelpStrings, NameTheControlsAsTheirScreensShowThem)
{
    for (const QString &language : Localizer::supportedLanguages()) {
        SCOPED_TRACE(language.toStdString());
        const Localizer localizer(language, {});
        const HelpStrings s(localizer);
        // Names are looked up through the same localizer that built the help strings, so both
        // sides of each comparison are in one language. The lambda holds a reference and must not
        // leave this pass of the loop.
        const auto name = [&localizer](const char *key) { return localizer.text(QString::fromLatin1(key)); };
        EXPECT_EQ(s.settingsTitle, name("common.settings"));
        EXPECT_TRUE(name("settings.windowTitle").contains(name("common.settings")));
        // Case is ignored for this one text, so the name may be written in lower case within it.
        // The other checks also compare case.
        EXPECT_TRUE(s.shortcutSettings.contains(name("common.settings"), Qt::CaseInsensitive));
        EXPECT_TRUE(s.indicatorPill.startsWith(name("settings.indicatorPill")));
        EXPECT_TRUE(s.indicatorCard.startsWith(name("settings.indicatorCard")));
        // Each row pairs a help text with the key of a control it mentions. When a help text
        // starts to name another control, a row here keeps the two from drifting apart after a
        // rename.
        const struct {
            QString text;
            const char *named;
        } mentions[] = {
            {s.indicatorCard, "indicator.undo"},   {s.indicatorCard, "indicator.review"},
            {s.tipText, "indicator.undo"},         {s.apiKeyStep2, "settings.tabProviders"},
            {s.apiKeyStep3, "settings.testKey"},   {s.apiKeyStep3, "common.save"},
            {s.customizeText(QStringLiteral("x")), "settings.tabGeneral"},
            {s.rulesText, "settings.tabCorrection"},
        };
        for (const auto &mention : mentions)
            EXPECT_TRUE(mention.text.contains(name(mention.named))) << mention.text.toStdString() << " / " << mention.named;
        // The settings section's bullets, one per tab, each opening with its tab's label.
        const std::pair<QString, const char *> tabs[] = {
            {s.settingsGeneral, "settings.tabGeneral"}, {s.settingsProviders, "settings.tabProviders"},
            {s.settingsCorrection, "settings.tabCorrection"}, {s.settingsSound, "settings.tabSound"},
            {s.settingsUsage, "settings.tabUsage"}};
        for (const auto &[bullet, tab] : tabs)
            EXPECT_TRUE(bullet.startsWith(name(tab))) << bullet.toStdString();
    }
}

TEST(HelpModel, ShowsTheCurrentShortcutOrNotSetAndRefreshesOnRequest)
{
    // The model's callback captures this variable by reference, so assigning to it plays the part
    // of the stored shortcut changing behind the model's back.
    std::optional<QString> stored = QStringLiteral("Ctrl+Shift+]");
    HelpModel model(HelpStrings(Localizer(QStringLiteral("en"), {})), [&] { return stored; });
    EXPECT_EQ(model.shortcut(), QStringLiteral("Ctrl+Shift+]"));

    QSignalSpy shortcut(&model, &HelpModel::shortcutChanged);
    stored = QStringLiteral("Ctrl+Alt+K");
    EXPECT_EQ(model.shortcut(), QStringLiteral("Ctrl+Shift+]")); // read only when asked
    model.refreshShortcut();
    EXPECT_EQ(model.shortcut(), QStringLiteral("Ctrl+Alt+K"));
    model.refreshShortcut(); // announced every time, changed or not
    // Two refreshes give two signals although the second found the same text, so a listener has to
    // cope with being told a value it already has.
    EXPECT_EQ(shortcut.count(), 2);

    // An empty optional means that no shortcut is stored. The model then shows its own localized
    // text for that, and the literal check below makes sure this text is not simply empty on both
    // sides.
    stored.reset();
    model.refreshShortcut();
    EXPECT_EQ(model.shortcut(), model.strings().shortcutNotSet);
    EXPECT_EQ(model.shortcut(), QStringLiteral("not set"));
}

// While stringsChanged is being delivered, strings() is already new but shortcut() still returns
// the old text. That is why the first entry reads "strings not set" in English and the second
// "shortcut non défini" in French. A listener that needs the shortcut in the new language has to
// wait for shortcutChanged.
TEST(HelpModel, NewTextsAreAnnouncedBeforeTheShortcutIsReadAgain)
{
    // With no shortcut stored, the shown text is itself a translation, so a change of language
    // must show up in it. A stored shortcut such as "Ctrl+Alt+K" would read the same before and
    // after.
    HelpModel model(HelpStrings(Localizer(QStringLiteral("en"), {})), [] { return std::optional<QString>(); });
    std::vector<QString> order;
    QObject::connect(&model, &HelpModel::stringsChanged, [&] { order.push_back(QStringLiteral("strings ") + model.shortcut()); });
    QObject::connect(&model, &HelpModel::shortcutChanged, [&](const QString &text) { order.push_back(QStringLiteral("shortcut ") + text); });
    model.setStrings(HelpStrings(Localizer(QStringLiteral("fr"), {})));
    EXPECT_EQ(order, (std::vector<QString>{QStringLiteral("strings not set"), QStringLiteral("shortcut non défini")}));
    EXPECT_EQ(model.strings().title, QStringLiteral("Aide de Wordwarden"));
}

} // namespace
