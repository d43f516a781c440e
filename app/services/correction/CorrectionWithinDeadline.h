#pragma once

#include "app/services/correction/CorrectionDeadline.h"
#include "app/services/correction/CorrectionOutput.h"
#include "app/services/correction/TextCorrecting.h"

#include <QCoroTask>

#include <memory>

namespace ww {

// Races one correction against the deadline; the first to finish decides, the later is dropped.
// - Correction first: its value or error, unchanged; the deadline's wait is cancelled.
// - Deadline first: CorrectionTimedOut at once; the correction is cancelled and its late outcome dropped.
// - `cancel` fires: only the correction is cancelled, and the caller gets what it then gives (unless
//   the deadline passed first); the deadline keeps running until the correction ends.
// - Both in the same turn of the event loop: whichever task runs first wins.
// The correction and both waiting tasks are spawned, so they start after this call suspends; they
// hold everything they use and end on their own after the call has returned.
QCoro::Task<CorrectionOutput> correctWithinDeadline(std::shared_ptr<TextCorrecting> corrector, CorrectionInput input,
                                                    ModelInfo model, std::shared_ptr<CorrectionDeadline> deadline,
                                                    CancellationToken cancel = {});

} // namespace ww
