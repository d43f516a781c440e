#pragma once

#include "app/services/correction/CorrectorMaking.h"

#include <functional>
#include <memory>

namespace ww {

class SystemOnDeviceAvailability;

// Makes a LiveCorrector for each correction, with the app language read at that moment.
class LiveCorrectorFactory final : public CorrectorMaking {
public:
    // Gives the app-language setting ("system", "en", "de", "fr" or "tr"); called on the main thread.
    using LanguageSource = std::function<QString()>;

    // `onDevice`: the local model server that on-device corrections go to.
    LiveCorrectorFactory(LanguageSource language, std::shared_ptr<SystemOnDeviceAvailability> onDevice)
        : language_(std::move(language)), onDevice_(std::move(onDevice))
    {
    }

    std::shared_ptr<TextCorrecting> makeCorrector(Provider provider, const QString &apiKey) override;

private:
    LanguageSource language_;
    std::shared_ptr<SystemOnDeviceAvailability> onDevice_;
};

} // namespace ww
