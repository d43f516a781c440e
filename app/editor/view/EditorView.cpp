/*
 * Puts a plain-text editor into a rounded frame whose fixed height follows the text. Text changes,
 * relayouts and resizes lead to updateHeight(), which applies the line count from boxHeight()
 * within the allowed range. Typed changes go out as textEdited, while setText() raises a flag that
 * keeps its own changes silent. Focus and palette changes redraw the frame.
 */
#include "app/editor/view/EditorView.h"

#include "app/editor/view/Look.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace ww {

namespace {
constexpr int insetX = 8; // with the document margin of 4: the text sits 12 in, 8 down
constexpr int insetY = 4;
constexpr int documentMargin = 4;
} // namespace

EditorView::EditorView(QWidget *parent) : RoundedBox(10, parent), editor_(new ExactTextEdit(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(insetX, insetY, insetX, insetY);
    layout->addWidget(editor_);
    editor_->setFrameShape(QFrame::NoFrame);
    // Neither the viewport nor the editor paints a background, so the fill set on the box shows
    // through.
    editor_->viewport()->setAutoFillBackground(false);
    editor_->setAutoFillBackground(false);
    editor_->document()->setDocumentMargin(documentMargin);
    editor_->setTabChangesFocus(true);
    editor_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    editor_->installEventFilter(this);
    // Lets callers give the focus to the box itself; it lands in the editor.
    setFocusProxy(editor_);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    connect(editor_, &QPlainTextEdit::textChanged, this, [this] {
        updateHeight();
        if (!settingText_)
            emit textEdited(editor_->text());
    });
    // Rewrapping changes the number of visual lines without a textChanged, so the layout is
    // listened to as well.
    connect(editor_->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            [this] { updateHeight(); });
    updateLook();
}

QString EditorView::text() const { return editor_->text(); }

void EditorView::setText(const QString &text)
{
    if (editor_->text() == text)
        return;
    settingText_ = true;
    editor_->setText(text);
    settingText_ = false;
    updateHeight();
}

void EditorView::setPlaceholder(const QString &placeholder, const QString &name)
{
    editor_->setPlaceholderText(placeholder);
    editor_->setAccessibleName(name);
    // The hint is still heard, as what the field is for.
    editor_->setAccessibleDescription(placeholder);
}

void EditorView::setMaxHeight(int maxHeight)
{
    // std::clamp in boxHeight() requires that the upper bound is not below the lower one.
    maxHeight_ = std::max(maxHeight, minimumBoxHeight);
    updateHeight();
}

int EditorView::boxHeight() const
{
    // Every visual line of the text plus one empty line, as laid out at the current width.
    int lines = 1;
    // A block not laid out yet counts as one line. Three blocks, the second wrapped onto two
    // lines, give 1 + 1 + 2 + 1 = 5.
    for (QTextBlock block = editor_->document()->begin(); block.isValid(); block = block.next())
        lines += block.layout() && block.layout()->lineCount() > 0 ? block.layout()->lineCount() : 1;
    // The fixed part is 2 * (4 + 4) + 2 * 4 = 24. At a line spacing of 17, five lines give 85 + 24
    // = 109; one line gives 34 + 24 = 58, which is raised to 90.
    const int textHeight = lines * editor_->fontMetrics().lineSpacing() + 2 * (documentMargin + insetY) + 2 * 4;
    return std::clamp(textHeight, minimumBoxHeight, maxHeight_);
}

QSize EditorView::sizeHint() const { return {300, boxHeight()}; }
QSize EditorView::minimumSizeHint() const { return {100, boxHeight()}; }

void EditorView::updateHeight()
{
    // Setting the height causes a resize event, which comes back here; the comparison ends that
    // circle. The minimum is compared too, as a box can happen to have the right height without
    // being fixed to it.
    const int height = boxHeight();
    if (height != this->height() || minimumHeight() != height)
        setFixedHeight(height);
}

bool EditorView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == editor_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        updateLook();
    return RoundedBox::eventFilter(watched, event);
}

void EditorView::showEvent(QShowEvent *event)
{
    RoundedBox::showEvent(event);
    editor_->setFocus(Qt::OtherFocusReason);
}

void EditorView::resizeEvent(QResizeEvent *event)
{
    RoundedBox::resizeEvent(event);
    // A new width can wrap the text differently and so change its height.
    updateHeight();
}

void EditorView::changeEvent(QEvent *event)
{
    RoundedBox::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        updateLook();
}

void EditorView::updateLook()
{
    setFill(Look::withAlpha(palette().color(QPalette::Base), 0.85));
    if (editor_->hasFocus())
        setOutline(Look::withAlpha(Look::accent(palette()), 0.6), 2);
    else
        setOutline(Look::separator(palette()).darker(110), 1);
}

} // namespace ww
