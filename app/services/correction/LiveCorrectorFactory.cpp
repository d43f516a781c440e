/*
 * Builds a fresh corrector on each call, so a changed app language takes effect from the next
 * correction.
 */
#include "app/services/correction/LiveCorrectorFactory.h"

#include "app/services/correction/LiveCorrector.h"

namespace ww {

std::shared_ptr<TextCorrecting> LiveCorrectorFactory::makeCorrector(Provider provider, const QString &apiKey)
{
    return std::make_shared<LiveCorrector>(provider, apiKey, language_(), onDevice_);
}

} // namespace ww
