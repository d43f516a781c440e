#pragma once

#include "app/editor/MainStrings.h"

#include <QMessageBox>

#include <memory>

namespace ww {

// What would take the editor's unkept text away.
enum class UnkeptTextLoss { quit, review };

// Which text only the editor holds: what the user typed, or a review's result with the user's choices.
enum class UnkeptText { typed, correction };

// Asks before the editor's text, neither copied nor corrected or put in place, is lost: Cancel (the
// default and Escape) keeps it; Discard, named for what follows (Quit, Show Correction), goes on.
std::unique_ptr<QMessageBox> unkeptTextQuestion(const MainStrings &strings, UnkeptText text, UnkeptTextLoss loss,
                                                QWidget *parent);

} // namespace ww
