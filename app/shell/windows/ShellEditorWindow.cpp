/*
 * Joins the editor's model and window to the shell. The model gets the shared services and
 * callbacks into the shell, and the controller shows that model. Whatever would replace or drop
 * the user's text, a new review or quitting, first passes through mayLoseText, which may block on
 * a question.
 */
#include "app/shell/windows/ShellEditorWindow.h"

#include "app/editor/view/EditorWindow.h"
#include "core/storage/Storage.h"

namespace ww {

ShellEditorWindow::ShellEditorWindow(AppShell &shell, const ProgramServices &services)
{
    MainDependencies deps{
        .job = services.job,
        .settings = shell.sharedSettings(),
        .presets = std::make_shared<PresetStoreFile>(
            std::make_shared<PresetStore>(std::make_shared<FileStorage>(services.dataDirectory))),
        .sound = services.sound,
        .clipboard = services.clipboard,
        .strings = MainStrings(shell.localizer()),
    };
    model_ = std::make_unique<MainViewModel>(std::move(deps));
    model_->onOpenSettings = shellOperation(shell, &AppShell::showSettingsWindow);
    model_->onOpenKeySettings = shellOperation(shell, &AppShell::showKeySettings);
    model_->onOpenHelp = shellOperation(shell, &AppShell::showHelpWindow);
    controller_ = std::make_unique<EditorWindowController>(model_.get());
}

ShellEditorWindow::~ShellEditorWindow() = default;

// When the user chooses to keep the text, the new review is not shown and the model stays as it
// was.
void ShellEditorWindow::showReview(const CorrectionReview &review, const std::optional<CorrectionRun> &run)
{
    if (mayLoseText(UnkeptTextLoss::review))
        model_->showReview(review, run);
}

bool ShellEditorWindow::mayQuit()
{
    if (!mayLoseText(UnkeptTextLoss::quit))
        return false;
    // Dropped only after consent, so a refused quit leaves the review in place.
    model_->dropUnkeptReview();
    return true;
}

bool ShellEditorWindow::mayLoseText(UnkeptTextLoss loss)
{
    // Typed text first: after a correction the field holds it only when the user typed again.
    const bool typed = model_->holdsUnkeptText();
    if (!typed && !model_->holdsUnkeptCorrection())
        return true;
    // Over the text it is about, a hidden window's too: its text is still there.
    QWidget *shown = window();
    // Clears just the minimised bit, so a maximised window comes back maximised.
    shown->setWindowState(shown->windowState() & ~Qt::WindowMinimized);
    shown->show();
    shown->raise();
    shown->activateWindow();
    // With both typed text and a correction unkept, the question is about the typed text.
    const std::unique_ptr<QMessageBox> question = unkeptTextQuestion(model_->strings(), typed ? UnkeptText::typed : UnkeptText::correction, loss, shown);
    // Runs a nested event loop until answered; an answer other than Discard counts as a refusal.
    return question->exec() == QMessageBox::Discard;
}

void ShellEditorWindow::showNoTrayNotice()
{
    controller_->content()->showNoTrayNotice();
}

void ShellEditorWindow::applyLanguage(const Localizer &localizer)
{
    // The title stays "Wordwarden" in every language.
    model_->setStrings(MainStrings(localizer));
}

} // namespace ww
