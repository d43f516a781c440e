#pragma once

#include <QColor>
#include <QWidget>

namespace ww {

// A widget whose background is a filled rounded rectangle: notes, key chips, shortcut rows.
class RoundedPanel : public QWidget {
public:
    RoundedPanel(QColor fill, qreal radius, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor fill_;
    qreal radius_;
};

} // namespace ww
