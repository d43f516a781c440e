#pragma once

#include <QColor>
#include <QIcon>
#include <QLabel>
#include <QScrollArea>
#include <QString>

class QBoxLayout;
class QGroupBox;
class QWidget;

namespace ww {

// The settings tabs' shared look: sections of a grouped form, hints in the caption font and the
// secondary colour, red and green that stay readable on light and dark palettes.
namespace formLook {

enum class Tone { primary, secondary, red, green };

// A label in one of the tones, which it takes again whenever the palette changes (light to dark).
class TonedLabel final : public QLabel {
public:
    explicit TonedLabel(const QString &text, Tone tone, QWidget *parent = nullptr);
    void setTone(Tone tone);

protected:
    void changeEvent(QEvent *event) override;

private:
    void applyTone();
    Tone tone_;
    bool applying_ = false;
};

// A section with an optional title and a vertical layout; `layout` receives it.
QGroupBox *section(const QString &title, QBoxLayout **layout, QWidget *parent = nullptr);
// A word-wrapped caption-sized text.
TonedLabel *caption(const QString &text, Tone tone = Tone::secondary, QWidget *parent = nullptr);
// The label's tone.
void setTone(QLabel *label, Tone tone);
QColor toneColor(const QWidget &widget, Tone tone);
// A frameless vertically scrolling page around its content, so long texts are never cut off. It is
// never narrower than its content's controls need, and tells the height that shows all of them.
class ScrollingPage final : public QScrollArea {
    Q_OBJECT

public:
    explicit ScrollingPage(QWidget *content, QWidget *parent = nullptr);
    QSize minimumSizeHint() const override;
    // The page's height, at `width`, with nothing to scroll.
    int heightShowingAll(int width) const;
};

// A tinted symbol at 1x, 2x and 3x.
QIcon symbolIcon(const QString &name, const QColor &color, int size = 16);

} // namespace formLook

} // namespace ww
