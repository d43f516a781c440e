/*
 * Decides whether a request may carry a temperature; OpenAI models are judged by id prefix, so
 * gpt-5.4-nano and gpt-6-luna both count as reasoning models.
 */
#include "core/correction/ModelInfo.h"

namespace ww {

bool ModelInfo::supportsTemperature() const
{
    switch (provider) {
    case Provider::mistral:
    case Provider::openrouter:
    case Provider::apple:
        return true;
    case Provider::anthropic:
        return id == retiredClaudeModelId;
    case Provider::openai:
        return !isOpenAIReasoningModel(id);
    }
    return false;
}

bool isOpenAIReasoningModel(QStringView id)
{
    return id.startsWith(u"gpt-5") || id.startsWith(u"gpt-6");
}

} // namespace ww
