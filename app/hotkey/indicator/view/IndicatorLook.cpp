#include "app/hotkey/indicator/view/IndicatorLook.h"
#include "app/widgets/OutsideText.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace ww::IndicatorLook {

QFont callout() { return QApplication::font(); }

QFont headline()
{
    QFont font = callout();
    font.setWeight(QFont::DemiBold);
    return font;
}

QFont smallControl()
{
    QFont font = callout();
    font.setPointSizeF(font.pointSizeF() * 0.92);
    return font;
}

QLabel *lineLabel(const QString &text, const QFont &font, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(font);
    label->setTextFormat(Qt::PlainText);
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return label;
}

QLabel *wrappedLabel(const QString &text, const QFont &font, int maxWidth, QWidget *parent)
{
    const QFontMetrics metrics(font);
    // A model name or an address is one word that breaks nowhere: cut it to the width.
    const QString shown = outsideText::wrappable(text, metrics, maxWidth);
    QLabel *label = lineLabel(shown, font, parent);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // QLabel's own size hint wraps short texts early; the width here is that of the wrapped text.
    const QRect lines = metrics.boundingRect(QRect(0, 0, maxWidth, 100000), Qt::TextWordWrap, shown);
    const int width = std::min(maxWidth, lines.width() + 1);
    label->setFixedSize(width, label->heightForWidth(width));
    return label;
}

QPushButton *smallButton(const QString &title, QWidget *parent)
{
    auto *button = new QPushButton(title, parent);
    button->setFont(smallControl());
    button->setFocusPolicy(Qt::StrongFocus); // Tab reaches it once the indicator has the keyboard
    button->setAutoDefault(false);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return button;
}

qreal cornerRadius(IndicatorStyle style)
{
    return style == IndicatorStyle::card ? 12 : 16;
}

QRegion roundedShape(QSize size, qreal radius)
{
    QPainterPath shape;
    shape.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(size)), radius, radius);
    return QRegion(shape.toFillPolygon().toPolygon());
}

void paintBackground(QWidget *widget, qreal radius, const QColor &fill, const QColor &border)
{
    QPainter painter(widget);
    // A shaped window has no compositor behind it: whatever is not painted opaque would come out
    // black, so the fill goes down solid first and the window's shape rounds the corners.
    if (!widget->window()->mask().isEmpty()) {
        QColor solid = fill;
        solid.setAlpha(255);
        painter.fillRect(widget->rect(), solid);
    }
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(widget->rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    painter.fillPath(shape, fill);
    painter.setPen(QPen(border, 1));
    painter.drawPath(shape);
}

QColor withAlpha(QColor color, qreal alpha)
{
    color.setAlphaF(alpha);
    return color;
}

} // namespace ww::IndicatorLook
