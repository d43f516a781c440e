#pragma once

#include "core/async/Cancellation.h"
#include "core/correction/Correction.h"
#include "core/correction/ModelInfo.h"

#include <QCoroTask>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace ww {

// What a corrector hands to the application: the corrected text and the counts the provider reported.
struct CorrectionOutput {
    QString text;
    std::optional<std::int64_t> inputTokens;
    std::optional<std::int64_t> outputTokens;

    friend bool operator==(const CorrectionOutput &, const CorrectionOutput &) = default;
};

// One correction of the application. Engine failures arrive as CorrectionError; a cancelled
// correction may end in OperationCancelled.
class TextCorrecting {
public:
    virtual ~TextCorrecting() = default;
    virtual QCoro::Task<CorrectionOutput> correct(CorrectionInput input, ModelInfo model, CancellationToken cancel) = 0;
};

// Makes a corrector for a provider and its key; for apple the key is ignored and may be empty.
class CorrectorMaking {
public:
    virtual ~CorrectorMaking() = default;
    virtual std::shared_ptr<TextCorrecting> makeCorrector(Provider provider, const QString &apiKey) = 0;
};

} // namespace ww
