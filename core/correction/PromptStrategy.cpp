#include "core/correction/PromptStrategy.h"

#include "core/correction/Prompts.h"
#include "core/text/OutputCleaner.h"
#include "core/text/PromptTags.h"

namespace ww {

const PromptStrategy &PromptStrategy::defaultStrategy()
{
    static const PromptStrategy strategy{
        [](const CorrectionInput &input) { return Prompts::system(input.style, input.customRules, input.language); },
        // Nothing else is added: the protected text keeps its outer white space.
        [](const QString &protectedText) {
            QString prompt;
            prompt.reserve(PromptTags::open.size() + protectedText.size() + PromptTags::close.size() + 2);
            prompt.append(PromptTags::open).append(u'\n').append(protectedText).append(u'\n').append(PromptTags::close);
            return prompt;
        },
        [](const QString &answer, const QString &protectedInput) { return OutputCleaner::clean(answer, protectedInput); },
    };
    return strategy;
}

} // namespace ww
