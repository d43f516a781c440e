/*
 * Holds the model records and picks from them by id or by enabled provider. Each record sits in a
 * function-local static, built on first use, so the references handed out stay valid while the
 * program runs. available filters the catalog, defaultModel picks from that list, and
 * modelInPlaceOf combines model and defaultModel to decide whether a stored choice must give way.
 * The retired and the on-device record live outside the catalog vector, and the functions that
 * need them add them by hand.
 */
#include "core/correction/Models.h"

#include <algorithm>

namespace ww::Models {

namespace {

// A null badge becomes an absent one, not an empty string.
ModelInfo record(QStringView id, const char16_t *name, Provider provider, bool isFree, const char16_t *description,
                 std::int64_t contextWindow, std::optional<ModelCost> cost, const char16_t *badge = nullptr)
{
    return ModelInfo{id.toString(),
                     QString::fromUtf16(name),
                     provider,
                     isFree,
                     QString::fromUtf16(description),
                     contextWindow,
                     cost,
                     badge ? std::optional<QString>(QString::fromUtf16(badge)) : std::nullopt};
}

// Kept out of all() so that available cannot list it, while model still resolves an id stored
// earlier.
const ModelInfo &retiredHaiku()
{
    static const ModelInfo retired = record(retiredClaudeModelId, u"Claude Haiku 4.5", Provider::anthropic, false,
                                            u"Replaced by Claude Haiku 5.5", 200'000, ModelCost{1.0, 5.0});
    return retired;
}

bool isEnabled(const EnabledProviders &enabled, Provider provider)
{
    // find works on a const map and adds no entry, unlike operator[].
    const auto found = enabled.find(provider);
    return found != enabled.end() && found->second;
}

} // namespace

const std::vector<ModelInfo> &all()
{
    using P = Provider;
    // The order matters beyond display: when no available record has the badge, defaultModel takes
    // the first one, so with anthropic alone enabled that is claude-haiku-5-5.
    static const std::vector<ModelInfo> catalog{
        record(u"gpt-6-luna", u"GPT-6 Luna", P::openai, false, u"Lowest-cost OpenAI option", 1'050'000, ModelCost{0.1, 0.5}),
        record(u"gpt-5.6-luna", u"GPT-5.6 Luna", P::openai, false, u"Low-cost OpenAI option", 1'050'000, ModelCost{0.2, 1.2}),
        record(u"gpt-5.4-nano", u"GPT-5.4 Nano", P::openai, false, u"Fastest and lowest-cost OpenAI option", 400'000,
               ModelCost{0.2, 1.25}, u"Fastest"),
        record(defaultModelId, u"GPT-5.4 Mini", P::openai, false, u"Higher-quality OpenAI corrections", 400'000,
               ModelCost{0.75, 4.5}, u"Recommended"),
        record(u"gpt-5.4", u"GPT-5.4", P::openai, false, u"Premium OpenAI corrections for demanding writing", 1'050'000,
               ModelCost{2.5, 15.0}),
        record(u"gpt-5.5", u"GPT-5.5", P::openai, false, u"OpenAI flagship for the highest-quality corrections", 1'000'000,
               ModelCost{5.0, 30.0}, u"Best quality"),
        record(u"claude-haiku-5-5", u"Claude Haiku 5.5", P::anthropic, false, u"Fast and low-cost Anthropic option", 1'000'000,
               ModelCost{0.1, 0.5}),
        record(u"claude-sonnet-5-5", u"Claude Sonnet 5.5", P::anthropic, false, u"Higher-quality Anthropic corrections",
               1'000'000, ModelCost{2.0, 10.0}),
        record(u"ministral-3b-2512", u"Ministral 3B", P::mistral, false, u"Low-cost Mistral correction", 256'000,
               ModelCost{0.1, 0.1}),
        record(u"ministral-8b-2512", u"Ministral 8B", P::mistral, false, u"Mistral step up from the 3B model", 256'000,
               ModelCost{0.15, 0.15}),
        record(u"mistral-small-2603", u"Mistral Small 4", P::mistral, false, u"Higher-quality Mistral corrections", 256'000,
               ModelCost{0.15, 0.6}),
        record(u"openrouter/free", u"OpenRouter Free", P::openrouter, true, u"A variable free model selected by OpenRouter",
               32'000, std::nullopt, u"Free"),
    };
    return catalog;
}

const ModelInfo &onDeviceModel()
{
    static const ModelInfo onDevice =
        record(u"apple-on-device", u"On this computer", Provider::apple, true, u"Runs on this computer, no API key", 2'048, std::nullopt);
    return onDevice;
}

std::optional<ModelInfo> model(QStringView id)
{
    for (const ModelInfo &candidate : all()) {
        if (candidate.id == id)
            return candidate;
    }
    if (retiredHaiku().id == id)
        return retiredHaiku();
    if (onDeviceModel().id == id)
        return onDeviceModel();
    return std::nullopt;
}

std::vector<ModelInfo> available(const EnabledProviders &enabled)
{
    std::vector<ModelInfo> models;
    std::copy_if(all().begin(), all().end(), std::back_inserter(models),
                 [&](const ModelInfo &m) { return isEnabled(enabled, m.provider); });
    // Added last, so defaultModel falls back to it only when no catalog record is available.
    if (isEnabled(enabled, Provider::apple))
        models.push_back(onDeviceModel());
    return models;
}

std::optional<ModelInfo> defaultModel(const EnabledProviders &enabled)
{
    const std::vector<ModelInfo> models = available(enabled);
    // An absent badge compares unequal. The text must match the catalog's badge exactly, or the
    // choice drops to the first record: with openai enabled, gpt-6-luna instead of gpt-5.4-mini.
    const auto recommended = std::find_if(models.begin(), models.end(),
                                          [](const ModelInfo &m) { return m.badge == QStringLiteral("Recommended"); });
    if (recommended != models.end())
        return *recommended;
    if (models.empty())
        return std::nullopt;
    return models.front();
}

std::optional<ModelInfo> modelInPlaceOf(QStringView storedId, const EnabledProviders &enabled)
{
    const std::optional<ModelInfo> stored = model(storedId);
    // A stored retired Claude id stays in use while anthropic is enabled; with only mistral
    // enabled it gives way to ministral-3b-2512. An unknown id has no provider to test, so it is
    // replaced whenever a default exists.
    if (stored && isEnabled(enabled, stored->provider))
        return std::nullopt;
    return defaultModel(enabled);
}

} // namespace ww::Models
