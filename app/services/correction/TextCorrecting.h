#pragma once

#include "app/services/correction/CorrectionOutput.h"
#include "core/async/Cancellation.h"
#include "core/correction/Correction.h"
#include "core/correction/ModelInfo.h"

#include <QCoroTask>

namespace ww {

// A corrector of the application. Engine failures arrive as CorrectionError; other errors may pass
// through as well (OperationCancelled when `cancel` fires). Implementations must not need the object
// once the task has started, so a caller may drop it mid-correction.
class TextCorrecting {
public:
    virtual ~TextCorrecting() = default;

    virtual QCoro::Task<CorrectionOutput> correct(CorrectionInput input, ModelInfo model, CancellationToken cancel = {}) = 0;
};

} // namespace ww
