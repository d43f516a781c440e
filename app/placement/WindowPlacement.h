#pragma once

#include <QMargins>
#include <QObject>
#include <QRect>

class QWidget;

namespace ww {

// Where one of the program's windows goes on the screen: centred in its screen's work area the first
// time it is shown (until the user moves it), and on every showing and every change of its size with
// its whole frame, title bar included, inside that area. The frame's margins are known only once the
// window manager has framed the window, so each placement is made again when they arrive. Moves by
// the user are left alone.
class WindowPlacement final : public QObject {
    Q_OBJECT
public:
    explicit WindowPlacement(QWidget *window);

    // The frame's top left that puts `frame` inside `area`; the top and left edges win for a frame
    // larger than the area.
    static QPoint keptInside(const QRect &frame, const QRect &area);
    // The frame's top left that centres `frame` in `area`, kept inside it.
    static QPoint centred(const QRect &frame, const QRect &area);
    // The margins of the window manager's frame around the window's content; none before it is framed.
    static QMargins frameMargins(const QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place(bool centre);
    // Places the window again once the event loop has run, centred if any request asked for it.
    void placeLater(bool centre);

    QWidget *window_;
    bool shown_ = false;         // shown before: later showings keep where the user put it
    bool centring_ = false;      // the first showing, not moved by the user yet
    QPoint placedAt_;            // the frame's top left as the last placement left it
    bool placing_ = false;       // a placement waits for the event loop
    bool centreLater_ = false;
    QMargins placedMargins_;     // the margins the last placement saw
};

} // namespace ww
