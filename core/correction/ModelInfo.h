#pragma once

#include "core/correction/Enumerations.h"

#include <QString>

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

    // Reasoning models of OpenAI and most Anthropic models refuse a temperature.
    bool supportsTemperature() const;
};

} // namespace ww
