#pragma once

#include "app/settings/RecentActivityModel.h"
#include "app/settings/UsageViewModel.h"

#include <QWidget>

#include <functional>

class QButtonGroup;
class QGridLayout;
class QGroupBox;
class QLabel;
class QMessageBox;
class QPushButton;
class QVBoxLayout;

namespace ww {

// The usage figures of the chosen period, per provider, the newest attempts, export and clearing;
// in place of the figures, the unreadable-history warning with its reset. Re-reads the history each
// time it comes into view.
class UsageTab final : public QWidget {
    Q_OBJECT

public:
    using ProviderName = std::function<QString(Provider)>;

    UsageTab(UsageViewModel &model, ProviderName providerName, QWidget *parent = nullptr);

    QPushButton *exportButton() const { return export_; }
    QPushButton *clearButton() const { return clear_; }
    QPushButton *resetButton() const { return reset_; }
    QLabel *messageText() const { return message_; }
    QWidget *figures() const { return figures_; }
    QWidget *unreadable() const { return unreadable_; }
    QGroupBox *providerSection() const { return providerSection_; }
    // The open clear confirmation, if any.
    QMessageBox *clearConfirmation() const { return confirmation_; }
    const RecentActivityModel &recentRows() const { return recentRows_; }

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void applyStrings();
    void showState();
    void showFigures();
    void markSelectedPeriod();
    void showProviders();
    void showRecent();
    void showMessage();
    void showConfirmation(bool confirming);

    UsageViewModel &model_;
    ProviderName providerName_;
    RecentActivityModel recentRows_;
    QWidget *unreadable_;
    QLabel *unreadableText_;
    QPushButton *reset_;
    QWidget *figures_;
    QButtonGroup *periods_;
    QLabel *figureLabels_[4];
    QLabel *figureValues_[4];
    QGroupBox *providerSection_;
    QVBoxLayout *providerRows_;
    QLabel *costNote_;
    QGroupBox *recentSection_;
    QVBoxLayout *recentList_;
    QLabel *message_;
    QPushButton *export_;
    QPushButton *clear_;
    QMessageBox *confirmation_ = nullptr;
};

} // namespace ww
