#pragma once

#include <QLabel>
#include <QUrl>

namespace ww {

// One link as a line of text: opened by the system with a click, or with Return once Tab has
// reached it, in one stop (a plain label takes a second one for the link inside). Screen readers meet it as a link named by its title.
class LinkLabel final : public QLabel {
    Q_OBJECT

public:
    explicit LinkLabel(QWidget *parent = nullptr);

    void setLink(const QString &title, const QUrl &url);
    const QString &title() const { return title_; }
    const QUrl &url() const { return url_; }
    // Opens the link as a click does.
    void open() const;

protected:
    void focusInEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void showLink();

    QString title_;
    QUrl url_;
};

} // namespace ww
