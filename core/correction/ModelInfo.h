#pragma once

#include "core/correction/Enumerations.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

namespace ww {

// Price in US dollars per one million tokens.
struct ModelCost {
    double input = 0;
    double output = 0;

    friend bool operator==(const ModelCost &, const ModelCost &) = default;
};

// One model a correction can use. Equal by id alone.
struct ModelInfo {
    QString id;
    QString name;
    Provider provider = Provider::openai;
    bool isFree = false;
    QString description;
    std::int64_t contextWindow = 0;
    std::optional<ModelCost> cost;
    std::optional<QString> badge;

    friend bool operator==(const ModelInfo &a, const ModelInfo &b) { return a.id == b.id; }

    // Reasoning models of OpenAI and every current Anthropic model refuse a temperature.
    bool supportsTemperature() const;
};

// OpenAI's reasoning models: a token limit of their own, minimal reasoning, no temperature.
bool isOpenAIReasoningModel(QStringView id);

// The retired Claude model: the one Anthropic model that takes a temperature and no effort setting.
inline constexpr QStringView retiredClaudeModelId = u"claude-haiku-4-5-20251001";

} // namespace ww
