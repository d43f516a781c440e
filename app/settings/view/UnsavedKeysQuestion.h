#pragma once

#include "app/settings/SettingsStrings.h"

#include <QMessageBox>

#include <memory>

namespace ww {

// What the Providers tab holds that is typed but not saved.
enum class UnsavedDrafts { keys, address, keysAndAddress };

// The questions about drafts not saved, in the window's language, each with Save, Discard and
// Cancel. On closing the settings window: Save is the default, Discard when a draft failed its test.
std::unique_ptr<QMessageBox> unsavedKeysQuestion(const SettingsStrings &strings, UnsavedDrafts drafts, bool draftFailedTest,
                                                 QWidget *parent);
// On saving a key the provider refused at its last test: Discard is the default.
std::unique_ptr<QMessageBox> rejectedKeyQuestion(const SettingsStrings &strings, QWidget *parent);

} // namespace ww
