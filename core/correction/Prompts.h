#pragma once

#include "core/correction/Enumerations.h"

#include <QString>

#include <optional>

namespace ww {

// The system prompts: fixed English texts, one base prompt per writing style.
namespace Prompts {

// The style's base prompt, then the trimmed custom rules in their banner block when they are not blank,
// then the language line for en, tr, de and fr. Pure; callable from any thread.
QString system(WritingStyle style, const std::optional<QString> &customRules, std::optional<DetectedLanguage> language);

} // namespace Prompts

} // namespace ww
