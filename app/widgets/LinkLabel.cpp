#include "app/widgets/LinkLabel.h"

#include "app/widgets/AccentRoom.h"
#include "app/widgets/Contrast.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFocusEvent>

namespace ww {

LinkLabel::LinkLabel(QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::RichText);
    setWordWrap(false);
    setOpenExternalLinks(true);
    setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    setFocusPolicy(Qt::TabFocus);
    reserveRoomForAccents(this);
}

// The theme's link colour, shaded where it does not read on the window (a dark theme's link blue
// reaches about 3:1), with room for the lighter edges of thin strokes when set small. Rich text takes
// its link colour when the text is set, so the colour is named in it.
void LinkLabel::showLink()
{
    const double least = font().pointSizeF() < QApplication::font().pointSizeF() ? contrast::forSecondaryText : contrast::forText;
    const QColor link = contrast::readableOn(palette().color(QPalette::Link), palette().color(QPalette::Window), least);
    setText(QStringLiteral("<a href=\"%1\" style=\"color: %3\">%2</a>")
                .arg(url_.toString(QUrl::FullyEncoded).toHtmlEscaped(), title_.toHtmlEscaped(), link.name()));
}

void LinkLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        reserveRoomForAccents(this);
    // The colour depends on the size too: a link made small after it was set needs the wider margin.
    if ((event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange) && !url_.isEmpty())
        showLink();
}

void LinkLabel::setLink(const QString &title, const QUrl &url)
{
    title_ = title;
    url_ = url;
    showLink();
    setAccessibleName(title);
}

void LinkLabel::focusInEvent(QFocusEvent *event)
{
    QLabel::focusInEvent(event);
    // The label's first stop would show nothing: the link takes the focus at once.
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason)
        QLabel::focusNextPrevChild(event->reason() == Qt::TabFocusReason);
}

void LinkLabel::open() const
{
    QDesktopServices::openUrl(url_);
}

} // namespace ww
