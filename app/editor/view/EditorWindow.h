#pragma once

#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>

#include <optional>

namespace ww {

class EditorView;
class ErrorNotice;
class MainViewModel;
class NoTrayNotice;
class PresetNamePrompt;
class ReviewPanel;

// The editor window's content: one scrolling column with the header, the pickers for model,
// style, language and preset (or the no-models row), the text editor, the button row, the error
// notice and the review panel. Reports the height of its column whenever it changes.
class EditorWindow final : public QScrollArea {
    Q_OBJECT
public:
    explicit EditorWindow(MainViewModel *model, QWidget *parent = nullptr);

    // The editor's tallest height: the screen's visible height times 0.3 (with a review) or 0.8
    // (800 stands in for a missing screen), and no more than the room the rest of the column
    // leaves in the window, so that the column does not scroll around a scrolling editor; never
    // below 90.
    static int editorMaxHeight(std::optional<int> visibleHeight, bool hasReview, std::optional<int> roomForEditor = std::nullopt);

    // The visible height of the window's screen and the tallest the column can be in a window on
    // it; none without a screen.
    void setScreenRoom(std::optional<int> visibleHeight, std::optional<int> columnRoom);

    int contentHeight() const;
    // The least width that shows every control whole: the pickers as wide as their longest entry,
    // the buttons with their titles, in this language and style.
    int neededWidth() const;

    // Says in the window that the desktop shows no tray icons, until the user dismisses it.
    void showNoTrayNotice();

    EditorView *editor() const { return editor_; }
    QToolButton *settingsButton() const { return settings_; }
    QWidget *pickerRow() const { return pickerRow_; }
    QWidget *noModelsRow() const { return noModelsRow_; }
    QComboBox *modelPicker() const { return modelPicker_; }
    QComboBox *stylePicker() const { return stylePicker_; }
    QComboBox *languagePicker() const { return languagePicker_; }
    QComboBox *presetPicker() const { return presetPicker_; }
    QToolButton *savePresetButton() const { return savePreset_; }
    QToolButton *deletePresetButton() const { return deletePreset_; }
    QPushButton *openSettingsButton() const { return openSettings_; }
    QToolButton *helpButton() const { return help_; }
    QToolButton *clearButton() const { return clear_; }
    QLabel *shortcutHint() const { return hint_; }
    QPushButton *correctButton() const { return correct_; }
    ErrorNotice *errorNotice() const { return errorNotice_; }
    NoTrayNotice *noTrayNotice() const { return noTrayNotice_; }
    ReviewPanel *reviewPanel() const { return reviewPanel_; }
    PresetNamePrompt *presetPrompt() const { return prompt_; }
    // The question Delete Preset asks while it is open; none otherwise.
    QMessageBox *deletePresetQuestion() const { return deleteQuestion_; }

signals:
    void contentHeightChanged(int height);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QWidget *makeHeader();
    QWidget *makePickerRow();
    QWidget *makeNoModelsRow();
    QWidget *makeButtonRow();

    void applyStrings();
    void fillModels();
    void fillStyles();
    void fillLanguages();
    void fillPresets();
    void showModelId();
    void showStyle();
    void showLanguage();
    void showPreset();
    void showInput();
    void updateStates();
    void updateEditorHeight();
    void updateIcons();
    void startCorrection();
    void openPresetPrompt();
    void askToDeletePreset();
    QString automaticLanguageEntry() const;
    void scheduleHeightReport();

    QPointer<MainViewModel> model_;
    QWidget *column_;
    QLabel *appName_;
    QToolButton *settings_;
    NoTrayNotice *noTrayNotice_ = nullptr;
    QWidget *pickerRow_;
    QLabel *modelCaption_;
    QLabel *styleCaption_;
    QLabel *languageCaption_;
    QLabel *presetCaption_;
    QComboBox *modelPicker_;
    QComboBox *stylePicker_;
    QComboBox *languagePicker_;
    QComboBox *presetPicker_;
    QToolButton *savePreset_;
    QToolButton *deletePreset_;
    QWidget *noModelsRow_;
    QLabel *noModels_;
    QPushButton *openSettings_;
    EditorView *editor_ = nullptr;
    QToolButton *help_;
    QToolButton *clear_;
    QLabel *hint_;
    QPushButton *correct_;
    ErrorNotice *errorNotice_ = nullptr;
    ReviewPanel *reviewPanel_ = nullptr;
    PresetNamePrompt *prompt_ = nullptr;
    QPointer<QMessageBox> deleteQuestion_;
    QString presetName_;
    std::optional<int> visibleHeight_;
    std::optional<int> columnRoom_;
    int reportedHeight_ = -1;
    int reportedWidth_ = -1;
    bool reportQueued_ = false;
};

} // namespace ww
