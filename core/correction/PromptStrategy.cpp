#include "core/correction/PromptStrategy.h"

#include "core/text/OutputCleaner.h"
#include "core/correction/Prompts.h"

#include <QStringBuilder>

namespace ww {

const PromptStrategy &PromptStrategy::defaultStrategy()
{
    static const PromptStrategy strategy{
        [](const CorrectionInput &input) { return Prompts::system(input.style, input.customRules, input.language); },
        // Nothing else is added: the protected text keeps its outer white space. Built in one allocation,
        // as the protected text of a code-heavy input runs to megabytes.
        [](const QString &protectedText) -> QString {
            return QStringView(u"<text_to_correct>\n") % protectedText % QStringView(u"\n</text_to_correct>");
        },
        [](const QString &answer, const QString &protectedInput) { return OutputCleaner::clean(answer, protectedInput); },
    };
    return strategy;
}

} // namespace ww
