#pragma once

#include "app/services/correction/TextCorrecting.h"
#include "core/correction/Enumerations.h"

#include <QString>

#include <memory>

namespace ww {

// Makes a new corrector for one correction. For apple the key plays no part and may be empty.
class CorrectorMaking {
public:
    virtual ~CorrectorMaking() = default;

    virtual std::shared_ptr<TextCorrecting> makeCorrector(Provider provider, const QString &apiKey) = 0;
};

} // namespace ww
