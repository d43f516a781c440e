#pragma once

#include "app/editor/MainStrings.h"

#include <QMessageBox>

namespace ww {

// Asks before a preset is deleted, naming it: Delete (the default) or Cancel, in the window's language.
// Window-modal; deletes itself once answered.
QMessageBox *deletePresetQuestion(const MainStrings &strings, const QString &presetName, QWidget *parent);

} // namespace ww
