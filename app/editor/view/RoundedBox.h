#pragma once

#include <QColor>
#include <QWidget>

namespace ww {

// A container drawn as a rounded rectangle with a fill and an optional outline inside its edge.
class RoundedBox : public QWidget {
    Q_OBJECT
public:
    explicit RoundedBox(qreal radius, QWidget *parent = nullptr);

    void setFill(const QColor &fill);
    void setOutline(const QColor &color, qreal width);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal radius_;
    QColor fill_ = Qt::transparent;
    QColor outline_ = Qt::transparent;
    qreal outlineWidth_ = 0;
};

} // namespace ww
