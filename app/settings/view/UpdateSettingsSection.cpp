/*
 * Shows the update options: two toggles, the time of the last check and a button that checks now.
 * The toggles are filled once from the updater and afterwards only write to it. Everything else is
 * redrawn by refresh(), which runs at construction, on new texts, when the updater's ability to
 * check changes and whenever the section is shown. refresh() leaves the check marks alone, so it
 * never causes a write.
 */
#include "app/settings/view/UpdateSettingsSection.h"
#include "app/widgets/OutlinedCheckBox.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ww {

UpdateSettingsSection::UpdateSettingsSection(AppUpdates &updates, UpdateStrings strings, QWidget *parent)
    : QGroupBox(parent),
      updates_(updates),
      strings_(std::move(strings)),
      automaticChecks_(new OutlinedCheckBox(this)),
      automaticInstall_(new OutlinedCheckBox(this)),
      lastChecked_(new QLabel(this)),
      checkNow_(new QPushButton(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(6);
    layout->addWidget(automaticChecks_);
    layout->addWidget(automaticInstall_);
    auto *row = new QHBoxLayout;
    lastChecked_->setWordWrap(true);
    row->addWidget(lastChecked_, 1);
    row->addWidget(checkNow_);
    layout->addLayout(row);

    automaticChecks_->setChecked(updates_.automaticallyChecks());
    automaticInstall_->setChecked(updates_.automaticallyDownloads());
    // Set before these connections, so that only the user's moves reach the updater: a click, the
    // keyboard or a screen reader's toggle action.
    connect(automaticChecks_, &QCheckBox::toggled, this, [this](bool on) {
        // Switching the checks off greys out the second toggle but keeps its mark, so switching
        // them on again restores the earlier choice.
        updates_.setAutomaticallyChecks(on);
        automaticInstall_->setEnabled(on);
    });
    connect(automaticInstall_, &QCheckBox::toggled, this, [this](bool on) { updates_.setAutomaticallyDownloads(on); });
    connect(checkNow_, &QPushButton::clicked, this, [this] { updates_.checkForUpdates(); });
    // refresh() also reads the last-check date again, so this signal brings that row up to date
    // along with the button.
    connect(&updates_, &AppUpdates::canCheckChanged, this, &UpdateSettingsSection::refresh);
    refresh();
}

void UpdateSettingsSection::setStrings(UpdateStrings strings)
{
    strings_ = std::move(strings);
    refresh();
}

QString UpdateSettingsSection::lastCheckedText() const
{
    // Without a date yet, the word for "never" takes its place in the same sentence.
    const std::optional<QDateTime> last = updates_.lastCheckDate();
    return strings_.lastChecked(last ? strings_.date(*last) : strings_.never);
}

void UpdateSettingsSection::showEvent(QShowEvent *event)
{
    refresh(); // a check may have finished while the section was hidden
    QGroupBox::showEvent(event);
}

void UpdateSettingsSection::refresh()
{
    setTitle(strings_.sectionTitle);
    automaticChecks_->setText(strings_.automaticChecks);
    automaticInstall_->setText(strings_.automaticInstall);
    // The same rule as in the toggle handler, needed here because no toggle has fired when the
    // section is first built.
    automaticInstall_->setEnabled(automaticChecks_->isChecked());
    lastChecked_->setText(lastCheckedText());
    checkNow_->setText(strings_.checkNow);
    checkNow_->setEnabled(updates_.canCheck());
}

} // namespace ww
