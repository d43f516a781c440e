#include "core/correction/PromptStrategy.h"

#include "core/correction/Prompts.h"
#include "core/text/OutputCleaner.h"
#include "core/text/PromptTags.h"

#include <QStringBuilder>

namespace ww {

const PromptStrategy &PromptStrategy::defaultStrategy()
{
    static const PromptStrategy strategy{
        [](const CorrectionInput &input) { return Prompts::system(input.style, input.customRules, input.language); },
        // Nothing else is added: the protected text keeps its outer white space. Built in one allocation,
        // as the protected text of a code-heavy input runs to megabytes.
        [](const QString &protectedText) -> QString {
            return PromptTags::open % u'\n' % protectedText % u'\n' % PromptTags::close;
        },
        [](const QString &answer, const QString &protectedInput) { return OutputCleaner::clean(answer, protectedInput); },
    };
    return strategy;
}

} // namespace ww
