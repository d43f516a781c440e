#include "app/editor/view/PresetNamePrompt.h"

#include "app/editor/MainStrings.h"
#include "app/editor/view/Look.h"
#include "core/text/TextWhitespace.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace ww {

PresetNamePrompt::PresetNamePrompt(QWidget *parent)
    : QDialog(parent), title_(Look::styledLabel(Look::TextStyle::headline, this)), name_(new QLineEdit(this)),
      nameRequired_(Look::styledLabel(Look::TextStyle::caption, this)), buttons_(new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel, this))
{
    setWindowModality(Qt::WindowModal);
    auto *column = new QVBoxLayout(this);
    column->setSpacing(12);
    title_->setWordWrap(true);
    column->addWidget(title_);
    column->addWidget(name_);
    nameRequired_->setWordWrap(true);
    nameRequired_->hide();
    Look::setTextColor(nameRequired_, Look::red(palette()));
    column->addWidget(nameRequired_);
    column->addWidget(buttons_);
    title_->setBuddy(name_);
    connect(name_, &QLineEdit::textEdited, nameRequired_, &QWidget::hide);
    connect(buttons_, &QDialogButtonBox::accepted, this, [this] {
        // A blank name would save nothing: the prompt says why and stays.
        if (trimmedText(name_->text()).isEmpty()) {
            nameRequired_->show();
            name_->setFocus();
            return;
        }
        accept();
    });
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void PresetNamePrompt::applyStrings(const MainStrings &strings)
{
    setWindowTitle(strings.presetNamePrompt);
    // Wide enough for the title bar to show its whole title (a window manager elides a longer one),
    // with room for the frame's buttons; a title bar's font is commonly bold and a little larger.
    QFont titleFont = font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.2);
    constexpr int frameButtons = 160;
    setMinimumWidth(std::max(360, QFontMetrics(titleFont).horizontalAdvance(strings.presetNamePrompt) + frameButtons));
    title_->setText(strings.presetNamePrompt);
    name_->setPlaceholderText(strings.presetNameField);
    name_->setAccessibleName(strings.presetNameField);
    nameRequired_->setText(strings.presetNameRequired);
    saveButton()->setText(strings.save);
    cancelButton()->setText(strings.cancel);
}

void PresetNamePrompt::open()
{
    nameRequired_->hide();
    QDialog::open();
}

void PresetNamePrompt::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        Look::setTextColor(nameRequired_, Look::red(palette()));
}

} // namespace ww
