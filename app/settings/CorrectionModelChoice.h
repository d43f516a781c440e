#pragma once

#include "core/correction/ModelInfo.h"

#include <QString>

#include <vector>

namespace ww {

// The model the Correction tab's picker shows: the stored one while it is available (or nothing is),
// else the first available one. Writes nothing.
QString selectedModel(const QString &storedModel, const std::vector<ModelInfo> &availableModels);

} // namespace ww
