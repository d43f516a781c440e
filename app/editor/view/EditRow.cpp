#include "app/editor/view/EditRow.h"

#include "app/editor/view/Look.h"
#include "app/symbols/Symbols.h"
#include "app/widgets/Contrast.h"
#include "app/widgets/OutsideText.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QStyle>
#include <QVBoxLayout>

#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace ww {

namespace {
constexpr qsizetype longEdit = 40; // characters

// A label that works out each of its sizes once: QLabel lays its text out afresh for every size
// question (twice for a text that can be selected or styled), and the list asks each row's labels
// dozens of times while it lays itself out. The answers are QLabel's own, kept for as long as
// everything they depend on stays the same.
class RowLabel final : public QLabel {
public:
    explicit RowLabel(QWidget *parent) : QLabel(parent)
    {
        setFont(Look::font(Look::TextStyle::callout, parent->font()));
        Look::reserveRoomForAccents(this);
    }

    QSize sizeHint() const override
    {
        refresh();
        if (!hint_)
            hint_ = QLabel::sizeHint();
        return *hint_;
    }

    QSize minimumSizeHint() const override
    {
        refresh();
        if (!minimumHint_)
            minimumHint_ = QLabel::minimumSizeHint();
        return *minimumHint_;
    }

    int heightForWidth(int width) const override
    {
        refresh();
        for (const auto &[known, height] : heights_)
            if (known == width)
                return height;
        const int height = QLabel::heightForWidth(width);
        if (heights_.size() == keptHeights)
            heights_.erase(heights_.begin()); // the oldest: a window resized asks for ever new widths
        heights_.emplace_back(width, height);
        return height;
    }

private:
    static constexpr std::size_t keptHeights = 4;

    // Everything QLabel's sizes follow from.
    using Inputs = std::tuple<QString, QFont, Qt::TextFormat, Qt::TextInteractionFlags, bool, QMargins, Qt::Alignment,
                              int, int, int, QSizePolicy, Qt::LayoutDirection, const QStyle *, int, qreal>;

    Inputs inputs() const
    {
        return {text(),   font(),   textFormat(),  textInteractionFlags(), wordWrap(),
                contentsMargins(),  alignment(),   indent(),
                margin(), frameWidth(), sizePolicy(), layoutDirection(),   style(),
                logicalDpiY(),      devicePixelRatio()};
    }

    void refresh() const
    {
        Inputs now = inputs();
        if (now == inputs_)
            return;
        inputs_ = std::move(now);
        hint_.reset();
        minimumHint_.reset();
        heights_.clear();
    }

    mutable Inputs inputs_;
    mutable std::optional<QSize> hint_;
    mutable std::optional<QSize> minimumHint_;
    mutable std::vector<std::pair<int, int>> heights_;
};
} // namespace

EditRow::EditRow(QWidget *parent)
    : QWidget(parent), toggle_(new QToolButton(this)), context_(new RowLabel(this)), removed_(new RowLabel(this)),
      added_(new RowLabel(this))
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
    outsideText::setToolTip(toggle_, toggleName); // it quotes the user's words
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
