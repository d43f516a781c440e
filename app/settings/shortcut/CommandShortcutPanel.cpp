/*
 * Offers a key binding in the desktop's own settings while the portal does not hold the correction
 * shortcut. What is shown is worked out by refresh(), which runs at construction, on portal
 * changes, on show, after a language change and after an attempt to add the binding. The button
 * adds the program's command to GNOME on the stored shortcut's key and writes the outcome into the
 * status label. That label's text carries over from one refresh to the next, so the order of
 * setting, clearing and refreshing matters.
 */
#include "app/settings/shortcut/CommandShortcutPanel.h"

#include "platform/linux/gnome/GnomeCustomShortcuts.h"
#include "platform/linux/shortcut/ShortcutTriggers.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QVBoxLayout>

namespace ww {

namespace {

bool onGnome()
{
    // The variable holds a colon-separated list: "ubuntu:GNOME" splits into two entries and
    // matches, where comparing the whole string would not. When it is unset the list is empty and
    // the answer is false.
    const QStringList desktops = qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(u':', Qt::SkipEmptyParts);
    return desktops.contains(QStringLiteral("GNOME"), Qt::CaseInsensitive) && GnomeCustomShortcuts::available();
}

} // namespace

CommandShortcutPanel::CommandShortcutPanel(GlobalShortcuts &package, const Localizer &localizer, QWidget *parent)
    : QWidget(parent), package_(package), localizer_(localizer), hint_(new QLabel(this)), command_(new QLabel(this)),
      addButton_(new QPushButton(this)), status_(new QLabel(this))
{
    hint_->setWordWrap(true);
    hint_->setForegroundRole(QPalette::PlaceholderText);
    // The label shows the short form for reading and copying; what addToGnome() registers is
    // command(), with the full path.
    command_->setText(QStringLiteral("wordwarden --correct-selection"));
    command_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    command_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    status_->setWordWrap(true);
    status_->setTextFormat(Qt::PlainText); // may name another application's shortcut
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(hint_);
    layout->addWidget(command_);
    layout->addWidget(addButton_, 0, Qt::AlignLeft);
    layout->addWidget(status_);
    connect(addButton_, &QPushButton::clicked, this, &CommandShortcutPanel::addToGnome);
    portalChange_ = package_.onPortalChange([this] { refresh(); });
    refresh();
}

QString CommandShortcutPanel::command()
{
    // Quoted because the path may contain spaces. The same string goes to add() and to
    // bindingOf(), so changing its form changes both what is registered and what is looked for.
    return GnomeCustomShortcuts::quotedArgument(QCoreApplication::applicationFilePath()) + QStringLiteral(" --correct-selection");
}

void CommandShortcutPanel::setLocalizer(const Localizer &localizer)
{
    localizer_ = localizer;
    // refresh() fills the status only when it is empty, so without this a message in the previous
    // language would stay.
    status_->clear();
    refresh();
}

void CommandShortcutPanel::showEvent(QShowEvent *event)
{
    refresh();
    QWidget::showEvent(event);
}

void CommandShortcutPanel::addToGnome()
{
    const std::optional<Shortcut> stored = package_.shortcut(correctSelectionShortcut());
    // Empty without a stored shortcut or when it has no GTK accelerator. refresh() disables the
    // button in both cases; the check here covers a shortcut changed since then.
    const std::optional<QString> binding = stored ? gtkAccelerator(*stored) : std::nullopt;
    if (!binding)
        return;
    const QString key = package_.displayText(*stored);
    const CustomShortcutOutcome outcome =
        GnomeCustomShortcuts::add(localizer_.text(QStringLiteral("commandShortcut.name")), command(), *binding);
    switch (outcome.kind) {
    case CustomShortcutOutcome::Kind::added:
        status_->setText(localizer_.format(QStringLiteral("commandShortcut.added"), {key}));
        break;
    case CustomShortcutOutcome::Kind::alreadyAdded:
        status_->setText(localizer_.text(QStringLiteral("commandShortcut.alreadyAdded")));
        break;
    case CustomShortcutOutcome::Kind::keyTaken:
        status_->setText(localizer_.format(QStringLiteral("commandShortcut.keyTaken"), {outcome.takenBy}));
        break;
    case CustomShortcutOutcome::Kind::refused:
        status_->setText(localizer_.text(QStringLiteral("commandShortcut.refused")));
        break;
    case CustomShortcutOutcome::Kind::unavailable:
        // With the status empty, the refresh() below decides whether there is anything to show.
        status_->clear();
        break;
    }
    refresh();
}

void CommandShortcutPanel::refresh()
{
    // Wherever the portal does not keep the shortcut: no portal, or one that declined, failed or
    // closed it. While it keeps it or binds it, the recorder says how it is bound.
    const PortalBinding binding = package_.portalBinding(correctSelectionShortcut());
    const bool shown = binding == PortalBinding::unavailable || binding == PortalBinding::declined;
    setVisible(shown);
    if (!shown)
        return; // nothing of the desktop's settings is read where the program hears its shortcut
    hint_->setText(localizer_.text(QStringLiteral("commandShortcut.hint")));
    const std::optional<Shortcut> stored = package_.shortcut(correctSelectionShortcut());
    const bool gnome = onGnome();
    addButton_->setVisible(gnome);
    // The lookup takes only the command, not the key, so what counts is whether the command is
    // bound, on whatever key.
    const std::optional<QString> added = gnome ? GnomeCustomShortcuts::bindingOf(command()) : std::nullopt;
    addButton_->setEnabled(stored && gtkAccelerator(*stored) && !added);
    // Only an empty status is filled, so the outcome addToGnome() has just written is kept.
    if (added && status_->text().isEmpty())
        status_->setText(localizer_.text(QStringLiteral("commandShortcut.alreadyAdded")));
    addButton_->setText(localizer_.format(QStringLiteral("commandShortcut.addToGnome"),
                                          {stored ? package_.displayText(*stored) : localizer_.text(QStringLiteral("menu.shortcutNotSet"))}));
    addButton_->setAccessibleName(addButton_->text());
    status_->setVisible(gnome && !status_->text().isEmpty());
}

} // namespace ww
