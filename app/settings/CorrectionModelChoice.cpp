/*
 * Picks the model to show; an empty list keeps the stored id, so front() is reached only with an
 * entry.
 */
#include "app/settings/CorrectionModelChoice.h"

namespace ww {

QString selectedModel(const QString &storedModel, const std::vector<ModelInfo> &availableModels)
{
    if (availableModels.empty())
        return storedModel;
    for (const ModelInfo &model : availableModels) {
        if (model.id == storedModel)
            return storedModel;
    }
    return availableModels.front().id;
}

} // namespace ww
