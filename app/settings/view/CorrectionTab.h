#pragma once

#include "app/services/settings/SettingsStore.h"
#include "app/settings/ProvidersViewModel.h"
#include "app/settings/SettingsLocalization.h"

#include <QWidget>

class QComboBox;
class QGroupBox;
class QLabel;

namespace ww {

class ExactTextEdit;

// The defaults every correction starts from: the model (among the usable ones), the writing style
// and the custom rules, each stored as soon as it changes.
class CorrectionTab final : public QWidget {
    Q_OBJECT

public:
    CorrectionTab(SettingsStore &settings, ProvidersViewModel &providers, SettingsLocalization &localization,
                  QWidget *parent = nullptr);

    QComboBox *modelPicker() const { return model_; }
    QLabel *noModelsText() const { return noModels_; }
    ExactTextEdit *rulesEditor() const { return rules_; }

private:
    void applyStrings();
    void showModels();
    void showStyle();
    void showRules();

    SettingsStore &settings_;
    ProvidersViewModel &providers_;
    SettingsLocalization &localization_;
    QLabel *modelLabel_;
    QComboBox *model_;
    QLabel *noModels_;
    QLabel *styleLabel_;
    QComboBox *style_;
    QGroupBox *rulesSection_;
    ExactTextEdit *rules_;
    QLabel *rulesHint_;
};

} // namespace ww
