#pragma once

class QWidget;

namespace ww {

// Turns a control off while its work runs and on again after. Qt hands the focus of a control it
// turns off to the next one; when nothing else took the focus meanwhile, it comes back to the
// control, so the next key goes where the user was.
void setBusy(QWidget *control, bool busy);

} // namespace ww
