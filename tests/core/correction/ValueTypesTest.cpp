/*
 * Checks the small value types of correction and the model catalog against fixed expectations.
 * Enumerations are converted to their raw strings and back, and their case lists are held to a set
 * order, which the provider checks build on. The catalog tests look models up by id, then switch
 * sets of providers on to see which models are offered, which one is the default and when a stored
 * choice is replaced. Ids, names, costs and counts are literal, so editing the catalog can require
 * editing these tables.
 */
#include "core/correction/Correction.h"
#include "core/correction/Enumerations.h"
#include "core/correction/ModelInfo.h"
#include "core/correction/Models.h"

#include <gtest/gtest.h>

using namespace ww;

TEST(Enumerations, RawValuesConvertExactlyBothWays)
{
    // The round trip also fails if two styles share one raw string, since only one of them could
    // come back.
    for (const WritingStyle style : allCases<WritingStyle>())
        EXPECT_EQ(fromRaw<WritingStyle>(rawValue(style)), style);
    // Wrong case, a space at either end and the empty string are all rejected: nothing is trimmed
    // or folded before the match.
    for (const QString &raw : {QStringLiteral("Grammar"), QStringLiteral(" grammar"), QStringLiteral("grammar "), QString()})
        EXPECT_FALSE(fromRaw<WritingStyle>(raw)) << raw.toStdString();

    // The raw string is hyphenated and differs from the enumerator's name, which is not accepted
    // in its place.
    EXPECT_EQ(fromRaw<RetryKind>(u"invalid-request"), RetryKind::invalidRequest);
    EXPECT_FALSE(fromRaw<RetryKind>(u"invalidRequest"));
    EXPECT_EQ(rawValue(RetryKind::invalidRequest), QStringLiteral("invalid-request"));

    EXPECT_FALSE(fromRaw<DetectedLanguage>(u"auto"));
    // The enumerator cannot be named after its raw string, because auto is a C++ keyword.
    EXPECT_EQ(fromRaw<LanguagePreference>(u"auto"), LanguagePreference::automatic);
    EXPECT_EQ(rawValue(LanguagePreference::mixed), QStringLiteral("mixed"));
}

TEST(Enumerations, CaseListsKeepDeclarationOrder)
{
    EXPECT_EQ(allCases<WritingStyle>(), (std::vector{WritingStyle::grammar, WritingStyle::formal, WritingStyle::informal,
                                                     WritingStyle::collaborative, WritingStyle::concise}));
    // Removing the last case gives the providers with an API key only while apple is declared
    // last, which the next check guards. A provider added after it would fail there.
    std::vector<Provider> keyed = allCases<Provider>();
    keyed.pop_back();
    EXPECT_EQ(allCases<Provider>().back(), Provider::apple);
    EXPECT_EQ(apiKeyProviders(), keyed);
    EXPECT_EQ(allCases<LanguagePreference>().size(), 7u);
}

TEST(ValueTypes, EqualityFollowsTheirFields)
{
    // A count that is absent is not the same as a count of zero.
    EXPECT_NE((CorrectionUsage{0, 1, 1}), (CorrectionUsage{std::nullopt, 1, 1}));
    EXPECT_EQ((CorrectionUsage{std::nullopt, 1, 1}), (CorrectionUsage{std::nullopt, 1, 1}));

    // Works on a copy with its id left alone. A different name and provider still compare equal,
    // so neither takes part in the comparison.
    ModelInfo renamed = *Models::model(u"gpt-5.4-mini");
    renamed.name = QStringLiteral("Another name");
    renamed.provider = Provider::mistral;
    EXPECT_EQ(renamed, *Models::model(u"gpt-5.4-mini"));

    const CorrectionError error(QStringLiteral("Text is required"), RetryKind::invalidRequest);
    EXPECT_EQ(error.message(), QStringLiteral("Text is required"));
    EXPECT_STREQ(error.what(), "Text is required");
}

TEST(ModelInfo, TemperatureSupportByProviderAndId)
{
    struct Case {
        Provider provider;
        const char16_t *id;
        bool supports;
    };
    // OpenAI and Anthropic each appear with both answers, so the provider alone does not decide;
    // the id matters too.
    const Case cases[] = {
        {Provider::openai, u"gpt-5.4-mini", false},  {Provider::openai, u"gpt-6-luna", false},
        {Provider::openai, u"gpt-4o", true},         {Provider::openai, u"o3", true},
        {Provider::anthropic, u"claude-haiku-4-5-20251001", true},
        {Provider::anthropic, u"claude-haiku-5-5", false},
        {Provider::mistral, u"ministral-3b-2512", true}, {Provider::openrouter, u"openrouter/free", true},
        {Provider::apple, u"apple-on-device", true},
    };
    for (const Case &c : cases) {
        // Only id and provider are set, so ids outside the catalog can be tried. For example,
        // gpt-4o expects true here, while the loop below expects false for every OpenAI model in
        // the catalog.
        ModelInfo model;
        model.id = QString::fromUtf16(c.id);
        model.provider = c.provider;
        EXPECT_EQ(model.supportsTemperature(), c.supports) << model.id.toStdString();
    }
    for (const ModelInfo &model : Models::all()) {
        if (model.provider == Provider::openai) {
            EXPECT_FALSE(model.supportsTemperature()) << model.id.toStdString();
        }
    }
}

TEST(Models, LookupByExactIdIncludingRetiredAndOnDevice)
{
    ASSERT_EQ(Models::all().size(), 12u);
    EXPECT_EQ(Models::model(u"gpt-5.4-mini")->name, QStringLiteral("GPT-5.4 Mini"));
    EXPECT_EQ(Models::model(u"gpt-5.4-mini")->cost, (ModelCost{0.75, 4.5}));
    // The lookup is case-sensitive.
    EXPECT_FALSE(Models::model(u"GPT-5.4-MINI"));
    // A retired model can still be looked up by id, although the list of available models leaves
    // it out.
    EXPECT_EQ(Models::model(u"claude-haiku-4-5-20251001")->description, QStringLiteral("Replaced by Claude Haiku 5.5"));
    EXPECT_EQ(Models::model(u"apple-on-device")->provider, Provider::apple);
    // The model itself is found; what is absent is its cost, which is not given as zero.
    EXPECT_FALSE(Models::model(u"openrouter/free")->cost);
}

namespace {
std::vector<QString> ids(const std::vector<ModelInfo> &models)
{
    std::vector<QString> result;
    for (const ModelInfo &m : models)
        result.push_back(m.id);
    return result;
}
} // namespace

TEST(Models, AvailableAndDefaultFollowTheEnabledProviders)
{
    struct Case {
        Models::EnabledProviders enabled;
        std::vector<QString> available;
        QString defaultId; // empty: none
    };
    // A provider set to false counts like one left out. Apple is written before OpenRouter in one
    // case, yet OpenRouter's model comes first, so the order of writing does not matter.
    const Case cases[] = {
        {{{Provider::anthropic, true}}, {u"claude-haiku-5-5"_qs, u"claude-sonnet-5-5"_qs}, u"claude-haiku-5-5"_qs},
        {{{Provider::apple, true}}, {u"apple-on-device"_qs}, u"apple-on-device"_qs},
        {{}, {}, {}},
        {{{Provider::openai, false}, {Provider::anthropic, false}}, {}, {}},
        {{{Provider::mistral, true}},
         {u"ministral-3b-2512"_qs, u"ministral-8b-2512"_qs, u"mistral-small-2603"_qs},
         u"ministral-3b-2512"_qs},
        {{{Provider::apple, true}, {Provider::openrouter, true}}, {u"openrouter/free"_qs, u"apple-on-device"_qs}, u"openrouter/free"_qs},
        {{{Provider::mistral, true}, {Provider::openai, true}}, {}, u"gpt-5.4-mini"_qs},
    };
    for (const Case &c : cases) {
        const std::vector<QString> listed = ids(Models::available(c.enabled));
        // An empty list next to a default id means the list is not spelled out, as in the Mistral
        // and OpenAI case: only its default, gpt-5.4-mini, is compared. Empty with no default
        // means that nothing may be listed.
        if (!c.available.empty() || c.defaultId.isEmpty()) {
            EXPECT_EQ(listed, c.available);
        }
        const std::optional<ModelInfo> chosen = Models::defaultModel(c.enabled);
        EXPECT_EQ(chosen ? chosen->id : QString(), c.defaultId);
        // Runs for each case, including the one with Anthropic enabled, where the retired model
        // would otherwise appear.
        EXPECT_EQ(std::count(listed.begin(), listed.end(), u"claude-haiku-4-5-20251001"_qs), 0);
    }
}

// A stored model whose provider has no key gives way to the default of the providers that have one;
// one that can correct stays, and so does any model when no provider can.
TEST(Models, TheModelInPlaceOfTheStoredOneFollowsTheEnabledProviders)
{
    struct Case {
        const char *name;
        QString stored;
        Models::EnabledProviders enabled;
        QString replacement; // empty: the stored model stays
    };
    // The retired model stays while its provider has a key, even though it is no longer offered.
    // The unknown gpt-3 is replaced because OpenRouter supplies a default; with no provider
    // enabled there is no default, so the stored model stays.
    const Case cases[] = {
        {"OpenAI's default, Anthropic's key", u"gpt-5.4-mini"_qs, {{Provider::anthropic, true}}, u"claude-haiku-5-5"_qs},
        {"Mistral's key only: its first model", u"gpt-5.4"_qs, {{Provider::openai, false}, {Provider::mistral, true}},
         u"ministral-3b-2512"_qs},
        {"a key of the stored provider", u"gpt-5.5"_qs, {{Provider::openai, true}, {Provider::anthropic, true}}, {}},
        {"the retired record with its provider's key", u"claude-haiku-4-5-20251001"_qs, {{Provider::anthropic, true}}, {}},
        {"no key at all", u"gpt-5.4-mini"_qs, {}, {}},
        {"an id the catalog does not know", u"gpt-3"_qs, {{Provider::openrouter, true}}, u"openrouter/free"_qs},
        {"the on-device model switched off", u"apple-on-device"_qs, {{Provider::apple, false}, {Provider::openai, true}},
         u"gpt-5.4-mini"_qs},
        {"the on-device model only", u"gpt-5.4-mini"_qs, {{Provider::apple, true}}, u"apple-on-device"_qs},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<ModelInfo> chosen = Models::modelInPlaceOf(c.stored, c.enabled);
        // No value means that the stored model is kept, and is compared as an empty id.
        EXPECT_EQ(chosen ? chosen->id : QString(), c.replacement);
    }
}
