#include "app/settings/view/FormLook.h"

#include "app/symbols/Symbols.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace ww::formLook {

namespace {

bool isDark(const QPalette &palette)
{
    return palette.color(QPalette::Window).lightness() < 128;
}

} // namespace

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
    const QPalette &palette = widget.palette();
    const bool dark = isDark(palette);
    switch (tone) {
    case Tone::primary:
        return widget.parentWidget() ? widget.parentWidget()->palette().color(QPalette::WindowText)
                                     : QApplication::palette().color(QPalette::WindowText);
    case Tone::secondary:
        return palette.color(QPalette::PlaceholderText);
    case Tone::red:
        return dark ? QColor(0xff, 0x7b, 0x63) : QColor(0xc0, 0x1c, 0x28);
    case Tone::green:
        return dark ? QColor(0x57, 0xe3, 0x89) : QColor(0x1a, 0x7f, 0x37);
    }
    return palette.color(QPalette::WindowText);
}

void setTone(QWidget *widget, Tone tone)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, toneColor(*widget, tone));
    widget->setPalette(palette);
}

QLabel *caption(const QString &text, Tone tone, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * 0.85);
    label->setFont(font);
    setTone(label, tone);
    return label;
}

QScrollArea *scrollingPage(QWidget *content, QWidget *parent)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setWidget(content);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    content->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    return scroll;
}

QIcon symbolIcon(const QString &name, const QColor &color, int size)
{
    QIcon icon;
    for (qreal ratio : {1.0, 2.0, 3.0})
        icon.addPixmap(symbolPixmap(name, QSize(size, size), color, ratio));
    return icon;
}

} // namespace ww::formLook
