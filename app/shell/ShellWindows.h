#pragma once

#include "app/services/localization/Localizer.h"
#include "app/services/correction/CorrectionRun.h"
#include "core/review/Review.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace ww {

// The window controllers as the application shell drives them. Each window's own branch of the
// program supplies the controller behind these (the editor's EditorWindowController with its
// MainViewModel, the SettingsWindowController, the HelpWindowController, the SetupWindowController).
class ShellWindow {
public:
    virtual ~ShellWindow() = default;
    virtual QWidget *window() const = 0;
    // Pushes the texts of a new app language into the window (its step of the language change).
    virtual void applyLanguage(const Localizer &localizer) = 0;
};

// EditorWindowController and its model.
class EditorWindowControlling : public ShellWindow {
public:
    // MainViewModel::showReview, once the user let the editor's unkept text go, when it holds some.
    virtual void showReview(const CorrectionReview &review, const std::optional<CorrectionRun> &run) = 0;
    // Whether quitting may lose the editor's text: asked when it holds text the user typed there
    // that neither a copy nor a correction has kept, or a review's result that neither a copy nor
    // Replace Text nor another application holds.
    virtual bool mayQuit() = 0;
    virtual void reload() = 0;                                    // MainViewModel::reload
    // Says in the window that the desktop shows no tray icons and how to come back to it.
    virtual void showNoTrayNotice() = 0;
};

// SettingsWindowController: show() refreshes its models, then raises the window. The window answers
// its own closing: it asks about key drafts not saved, then hides.
class SettingsWindowControlling : public ShellWindow {
public:
    virtual void show() = 0;
    // As show(), with the API keys in front.
    virtual void showKeys() { show(); }
    // Asks about key drafts not saved as closing does; `quit` runs once nothing is left to ask.
    virtual void closeBeforeQuit(std::function<void()> quit) = 0;
};

// HelpWindowController and its HelpModel.
class HelpWindowControlling : public ShellWindow {
public:
    virtual void refreshShortcut() = 0;
};

// SetupWindowController and its SetupViewModel.
class SetupWindowControlling : public ShellWindow {
public:
    virtual void stopPolling() = 0;
};

} // namespace ww
