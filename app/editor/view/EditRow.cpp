#include "app/editor/view/EditRow.h"

#include "app/editor/view/Look.h"
#include "app/symbols/Symbols.h"
#include "app/widgets/Contrast.h"
#include "app/widgets/OutsideText.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <utility>

namespace ww {

namespace {
constexpr qsizetype longEdit = 40; // characters
}

EditRow::EditRow(QWidget *parent)
    : QWidget(parent), toggle_(new QToolButton(this)), context_(Look::styledLabel(Look::TextStyle::callout, this)),
      removed_(Look::styledLabel(Look::TextStyle::callout, this)),
      added_(Look::styledLabel(Look::TextStyle::callout, this))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(10);
    toggle_->setAutoRaise(true);
    toggle_->setIconSize(QSize(20, 20));
    toggle_->setFocusPolicy(Qt::StrongFocus);
    row->addWidget(toggle_, 0, Qt::AlignTop);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    context_->setTextFormat(Qt::RichText);
    context_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    context_->hide();
    Look::reserveRoomForAccents(context_);
    texts->addWidget(context_);
    Look::reserveRoomForAccents(removed_);
    QFont medium = added_->font();
    medium.setWeight(QFont::Medium);
    added_->setFont(medium);
    Look::reserveRoomForAccents(added_);
    for (QLabel *label : {removed_, added_}) {
        label->setTextFormat(Qt::PlainText);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        texts->addWidget(label);
    }
    row->addLayout(texts, 1);
    connect(toggle_, &QToolButton::clicked, this, &EditRow::toggled);
    updateLook();
}

void EditRow::setTexts(const QString &removed, const QString &added)
{
    // Most edits are a word or two; wrapping (a text layout per size query) only for long ones.
    for (auto [label, text] : {std::pair{removed_, &removed}, std::pair{added_, &added}}) {
        label->setWordWrap(text->size() > longEdit);
        label->setText(*text);
    }
}

void EditRow::setContext(const QString &before, const QString &edited, const QString &after)
{
    if (before.isEmpty() && after.isEmpty()) {
        context_->hide();
        return;
    }
    context_->setWordWrap(before.size() + edited.size() + after.size() > longEdit);
    context_->setText(before.toHtmlEscaped() + QStringLiteral("<b>") + edited.toHtmlEscaped() + QStringLiteral("</b>") +
                      after.toHtmlEscaped());
    context_->show();
}

void EditRow::setAccepted(bool accepted, const QString &toggleName)
{
    accepted_ = accepted;
    toggle_->setAccessibleName(toggleName);
    toggle_->setToolTip(outsideText::toolTip(toggleName)); // it quotes the user's words
    updateLook();
}

void EditRow::setWordNames(const QString &removedName, const QString &addedName)
{
    removed_->setAccessibleName(removedName);
    added_->setAccessibleName(addedName);
}

void EditRow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        updateLook();
}

void EditRow::updateLook()
{
    const QPalette &p = parentWidget() ? parentWidget()->palette() : palette();
    // A control's mark: 3:1 on the row, which a dark theme's selection blue does not reach.
    const QColor mark = contrast::readableOn(Look::accent(p), p.color(QPalette::Window), contrast::forControls);
    toggle_->setIcon(accepted_ ? symbolIcon(QStringLiteral("checkmark.circle.fill"), mark)
                               : symbolIcon(QStringLiteral("xmark.circle"), Look::secondaryText(p)));
    // The words that go are struck through: the original while the edit is accepted, the
    // suggestion once it is rejected, when the original stays in the plain text colour.
    QFont removedFont = removed_->font();
    removedFont.setStrikeOut(accepted_);
    removed_->setFont(removedFont);
    QFont addedFont = added_->font();
    addedFont.setStrikeOut(!accepted_);
    added_->setFont(addedFont);
    Look::setTextColor(context_, Look::secondaryText(p));
    Look::setTextColor(removed_, accepted_ ? Look::red(p) : p.color(QPalette::WindowText));
    Look::setTextColor(added_, accepted_ ? Look::green(p) : Look::secondaryText(p));
}

} // namespace ww
