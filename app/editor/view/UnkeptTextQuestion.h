#pragma once

#include "app/editor/MainStrings.h"

#include <QMessageBox>

#include <memory>

namespace ww {

// What would take the text the user typed in the editor away.
enum class UnkeptTextLoss { quit, review };

// Asks before the editor's typed text, neither copied nor corrected, is lost: Cancel (the default
// and Escape) keeps it; Discard, named for what follows (Quit, Show Correction), goes on.
std::unique_ptr<QMessageBox> unkeptTextQuestion(const MainStrings &strings, UnkeptTextLoss loss, QWidget *parent);

} // namespace ww
