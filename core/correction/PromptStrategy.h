#pragma once

#include "core/correction/Correction.h"

#include <QString>

#include <functional>

namespace ww {

// How a corrector builds its prompts and cleans the answer. Each function is callable from any thread.
struct PromptStrategy {
    std::function<QString(const CorrectionInput &input)> system;
    std::function<QString(const QString &protectedText)> user;
    std::function<QString(const QString &answer, const QString &protectedInput)> cleanOutput;

    // The strategy every corrector of the application uses: the fixed system prompts, the text
    // between <text_to_correct> tags, and the output cleaner.
    static const PromptStrategy &defaultStrategy();
};

} // namespace ww
