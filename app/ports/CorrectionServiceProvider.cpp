/*
 * Checks the style before handing anything over, so an unknown one never reaches the handler. An
 * empty result means that the handler took the request, not that the correction has finished.
 */
#include "app/ports/CorrectionServiceProvider.h"

namespace ww {

std::optional<CorrectionServiceProvider::Refusal> CorrectionServiceProvider::correct(const std::optional<QString> &text,
                                                                                      const QString &userData)
{
    const std::optional<WritingStyle> style = fromRaw<WritingStyle>(userData);
    if (!style)
        return Refusal{Refusal::Reason::unknownWritingStyle, unknownStyleMessage};
    if (!handle_(text.value_or(QString()), *style))
        return Refusal{Refusal::Reason::busy, busyMessage};
    return std::nullopt;
}

} // namespace ww
