#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

namespace ww {

// A system symbol drawn in one colour, sharp at any device pixel ratio; optionally a second symbol
// over it in another colour (for multicolour symbols).
class SymbolView final : public QWidget {
    Q_OBJECT

public:
    SymbolView(QString name, const QColor &color, int size, QWidget *parent = nullptr);
    void addLayer(QString name, const QColor &color);

    const QString &name() const { return name_; }
    QSize sizeHint() const override { return {size_, size_}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString name_;
    QColor color_;
    QString layerName_;
    QColor layerColor_;
    int size_;
};

} // namespace ww
