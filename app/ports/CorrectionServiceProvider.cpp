#include "app/ports/CorrectionServiceProvider.h"

namespace ww {

std::optional<QString> CorrectionServiceProvider::correct(const std::optional<QString> &text, const QString &userData)
{
    const std::optional<WritingStyle> style = fromRaw<WritingStyle>(userData);
    if (!style)
        return unknownStyleMessage;
    handle_(text.value_or(QString()), *style);
    return std::nullopt;
}

} // namespace ww
