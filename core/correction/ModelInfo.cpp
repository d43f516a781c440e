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
        return id == u"claude-haiku-4-5-20251001";
    case Provider::openai:
        return !id.startsWith(u"gpt-5") && !id.startsWith(u"gpt-6");
    }
    return false;
}

} // namespace ww
