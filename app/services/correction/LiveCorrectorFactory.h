#pragma once

#include "app/services/correction/CorrectorMaking.h"

#include <functional>

namespace ww {

// Makes a LiveCorrector for each correction, with the app language read at that moment.
class LiveCorrectorFactory final : public CorrectorMaking {
public:
    // Gives the app-language setting ("system", "en", "de", "fr" or "tr"); called on the main thread.
    using LanguageSource = std::function<QString()>;

    explicit LiveCorrectorFactory(LanguageSource language) : language_(std::move(language)) {}

    std::shared_ptr<TextCorrecting> makeCorrector(Provider provider, const QString &apiKey) override;

private:
    LanguageSource language_;
};

} // namespace ww
