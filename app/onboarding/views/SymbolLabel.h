#pragma once

#include <QColor>
#include <QLabel>
#include <QString>

namespace ww {

// A symbol sized to a text style's line height, drawn sharp at the screen's pixel ratio. It carries
// no accessible name unless it is given one: mostly the text beside it says what it means.
class SymbolLabel : public QLabel {
public:
    explicit SymbolLabel(QWidget *parent = nullptr);

    void setSymbol(const QString &name, const QColor &color, int size);

protected:
    void changeEvent(QEvent *event) override;

private:
    void render();

    QString name_;
    QColor color_;
    int size_ = 16;
};

} // namespace ww
