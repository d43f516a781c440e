#pragma once

#include <QColor>
#include <QTimer>
#include <QWidget>

namespace ww {

// A small indeterminate progress spinner: eight ticks turning. Animates only while shown.
class BusyIndicator final : public QWidget {
    Q_OBJECT

public:
    explicit BusyIndicator(const QColor &color, QWidget *parent = nullptr);

    QSize sizeHint() const override { return {16, 16}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QColor color_;
    QTimer timer_;
    int step_ = 0;
};

} // namespace ww
