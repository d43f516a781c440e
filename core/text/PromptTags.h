#pragma once

#include <QStringView>

// The tags the user prompt puts around the text to correct. Models sometimes copy them into their
// answer, so the output cleaner removes them again.
namespace ww::PromptTags {

inline constexpr QStringView open = u"<text_to_correct>";
inline constexpr QStringView close = u"</text_to_correct>";

} // namespace ww::PromptTags
