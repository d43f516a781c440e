#include "app/widgets/LinkLabel.h"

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
}

void LinkLabel::setLink(const QString &title, const QUrl &url)
{
    title_ = title;
    url_ = url;
    setText(QStringLiteral("<a href=\"%1\">%2</a>").arg(url.toString(QUrl::FullyEncoded).toHtmlEscaped(), title.toHtmlEscaped()));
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
