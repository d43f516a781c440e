#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QLabel;
class QPushButton;
class QWidget;

namespace ww::IndicatorLook {

// The widest a message runs before it wraps, and the card's width.
constexpr int contentWidth = 280;

// The platform's text styles as the indicator uses them.
QFont callout();
QFont headline();
QFont smallControl();

// A one-line label as wide as its text.
QLabel *lineLabel(const QString &text, const QFont &font, QWidget *parent);
// A label that wraps at `maxWidth`: as wide as its longest line and as tall as its lines.
QLabel *wrappedLabel(const QString &text, const QFont &font, int maxWidth, QWidget *parent);
// A small push button that never takes focus: the indicator's window never does.
QPushButton *smallButton(const QString &title, QWidget *parent);

// The rounded background of a view, with a hairline so it stands out on any desktop.
void paintBackground(QWidget *widget, qreal radius, const QColor &fill, const QColor &border);

QColor withAlpha(QColor color, qreal alpha);

} // namespace ww::IndicatorLook
