/*
 * Supplies the shared building blocks of the settings pages: titled sections, small captions
 * coloured by tone, a page that scrolls only vertically, and icons for several screen densities. A
 * tone becomes a colour by way of the parent's palette, and the result is put into the label's own
 * palette. TonedLabel remembers its tone and works the colour out again on a palette change, with
 * a flag that keeps its own write from starting another round.
 */
#include "app/settings/view/FormLook.h"

#include "app/symbols/Symbols.h"
#include "app/widgets/AccentRoom.h"
#include "app/widgets/Contrast.h"

#include <QApplication>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

namespace ww::formLook {

namespace {

bool isDark(const QPalette &palette)
{
    // Lightness runs from 0 to 255 and is split at the middle: a window of #303030 has 48 and
    // counts as dark, a white one has 255.
    return palette.color(QPalette::Window).lightness() < 128;
}

} // namespace

// Hands the inner layout back through `layout`, which must not be null. The box owns that layout.
QGroupBox *section(const QString &title, QBoxLayout **layout, QWidget *parent)
{
    auto *box = new QGroupBox(title, parent);
    auto *inner = new QVBoxLayout(box);
    inner->setSpacing(6);
    *layout = inner;
    return box;
}

QColor toneColor(const QWidget &widget, Tone tone)
{
    // From the surroundings: the widget's own text colour may be a tone set earlier.
    const QPalette &palette = widget.parentWidget() ? widget.parentWidget()->palette() : QApplication::palette();
    // Selects the starting red or green: a pale one for dark windows, a deep one for light
    // windows.
    const bool dark = isDark(palette);
    // Tones colour captions, set small, on the window or on a section's fill: each reads on the
    // nearer of the two (WCAG AA).
    const QColor text = palette.color(QPalette::WindowText);
    const QColor back = contrast::nearerBackground(palette);
    switch (tone) {
    case Tone::primary:
        return text;
    case Tone::secondary:
        return contrast::dimmedOn(text, back, contrast::forSecondaryText);
    case Tone::red:
        return contrast::readableOn(dark ? QColor(0xff, 0x7b, 0x63) : QColor(0xc0, 0x1c, 0x28), back, contrast::forSecondaryText);
    case Tone::green:
        return contrast::readableOn(dark ? QColor(0x57, 0xe3, 0x89) : QColor(0x1a, 0x7f, 0x37), back, contrast::forSecondaryText);
    }
    return palette.color(QPalette::WindowText);
}

TonedLabel::TonedLabel(const QString &text, Tone tone, QWidget *parent) : QLabel(text, parent), tone_(tone)
{
    setTextFormat(Qt::PlainText); // errors and addresses from outside among them
    applyTone();
}

void TonedLabel::setTone(Tone tone)
{
    tone_ = tone;
    applyTone();
}

void TonedLabel::changeEvent(QEvent *event)
{
    // setPalette() in applyTone() itself causes a PaletteChange; without the flag the method would
    // be entered again from within.
    if (event->type() == QEvent::PaletteChange && !applying_)
        applyTone();
    QLabel::changeEvent(event);
}

void TonedLabel::applyTone()
{
    const QColor color = toneColor(*this, tone_);
    // An equal colour is enough only if it was set on this label. One merely inherited would
    // change with the parent, so it is still written once.
    if (palette().color(QPalette::WindowText) == color && palette().isBrushSet(QPalette::Active, QPalette::WindowText))
        return;
    applying_ = true;
    QPalette own = palette();
    own.setColor(QPalette::WindowText, color);
    setPalette(own);
    applying_ = false;
}

void setTone(QLabel *label, Tone tone)
{
    // A TonedLabel keeps the tone for later palette changes; another label is coloured just once,
    // from the palette of this moment.
    if (auto *toned = dynamic_cast<TonedLabel *>(label)) {
        toned->setTone(tone);
        return;
    }
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, toneColor(*label, tone));
    label->setPalette(palette);
}

TonedLabel *caption(const QString &text, Tone tone, QWidget *parent)
{
    auto *label = new TonedLabel(text, tone, parent);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    // A 10 pt font becomes 8.5 pt.
    font.setPointSizeF(font.pointSizeF() * 0.85);
    label->setFont(font);
    reserveRoomForAccents(label);
    return label;
}

ScrollingPage::ScrollingPage(QWidget *content, QWidget *parent) : QScrollArea(parent)
{
    setWidget(content);
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::NoFocus); // no stop that shows nothing: the page follows the control Tab reaches
    // Must come after setWidget(), which switches the content's background filling on; the surface
    // behind the page would be covered otherwise.
    content->setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
}

QSize ScrollingPage::minimumSizeHint() const
{
    // Nothing scrolls sideways: the page keeps the width its controls need, and room for the bar.
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, verticalScrollBar());
    // The bar's width counts even while it is hidden, so its appearance does not squeeze the
    // controls: content of 400 and a bar of 14 without a frame ask for 414.
    return QSize(widget()->minimumSizeHint().width() + bar + 2 * frameWidth(), QScrollArea::minimumSizeHint().height());
}

int ScrollingPage::heightShowingAll(int width) const
{
    const QWidget *content = widget();
    const int inner = width - 2 * frameWidth();
    // Wrapped captions make the height depend on the width. No room is taken off for the scroll
    // bar, since a page that shows everything needs none.
    const int height = content->hasHeightForWidth() ? content->heightForWidth(inner) : content->sizeHint().height();
    return height + 2 * frameWidth();
}

QIcon symbolIcon(const QString &name, const QColor &color, int size)
{
    QIcon icon;
    // One pixmap for each density lets the icon pick a sharp one instead of scaling.
    for (qreal ratio : {1.0, 2.0, 3.0})
        icon.addPixmap(symbolPixmap(name, QSize(size, size), color, ratio));
    return icon;
}

} // namespace ww::formLook
