#pragma once

#include "app/services/settings/SettingsStore.h"

#include <QColor>
#include <QFont>
#include <QRegion>
#include <QSize>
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

// The corner radius of each look's rounded background.
qreal cornerRadius(IndicatorStyle style);
// The rounded rectangle of `size` as a window shape, for desktops that draw no transparency.
QRegion roundedShape(QSize size, qreal radius);

// The rounded background of a view, with a hairline so it stands out on any desktop; solid under a
// window shape.
void paintBackground(QWidget *widget, qreal radius, const QColor &fill, const QColor &border);

QColor withAlpha(QColor color, qreal alpha);

} // namespace ww::IndicatorLook
