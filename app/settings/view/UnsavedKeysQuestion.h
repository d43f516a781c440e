#pragma once

#include "app/settings/SettingsStrings.h"

#include <QMessageBox>

#include <memory>

namespace ww {

// The question when the settings window closes with key drafts not saved: Save (the default),
// Discard or Cancel, in the window's language.
std::unique_ptr<QMessageBox> unsavedKeysQuestion(const SettingsStrings &strings, QWidget *parent);

} // namespace ww
