/*
 * Plays one sound through a QSoundEffect and reports its end once: the playing, status and
 * deadline signals all lead to finish(), where finished_ lets only the first through. An error
 * known before play() is told by its return value; requested_ keeps the status handler quiet until
 * then.
 */
#include "app/services/sounds/QtSoundPlayer.h"

#include <QUrl>

namespace ww {

namespace {

QUrl sourceUrl(const QString &path)
{
    // ":/a.wav" becomes "qrc:/a.wav", the URL form of a resource path.
    if (path.startsWith(QLatin1Char(':')))
        return QUrl(QStringLiteral("qrc") + path);
    return QUrl::fromLocalFile(path);
}

} // namespace

QtSoundPlayer::QtSoundPlayer(const QString &path, std::chrono::milliseconds deadline)
{
    deadline_.setSingleShot(true);
    deadline_.setInterval(deadline);
    connect(&deadline_, &QTimer::timeout, this, [this] {
        effect_.stop();
        finish();
    });
    connect(&effect_, &QSoundEffect::playingChanged, this, [this] {
        // Not playing counts as an end only after playing_ was set.
        if (effect_.isPlaying())
            playing_ = true;
        else if (playing_)
            finish();
    });
    connect(&effect_, &QSoundEffect::statusChanged, this, [this] {
        if (requested_ && effect_.status() == QSoundEffect::Error)
            finish();
    });
    effect_.setSource(sourceUrl(path));
}

QtSoundPlayer::~QtSoundPlayer()
{
    // The effect stops as it goes: that is no end to report.
    effect_.disconnect(this);
}

bool QtSoundPlayer::play()
{
    if (effect_.status() == QSoundEffect::Error)
        return false;
    requested_ = true;
    effect_.play();
    deadline_.start();
    return true;
}

void QtSoundPlayer::finish()
{
    if (finished_)
        return;
    finished_ = true;
    deadline_.stop();
    if (onFinish)
        onFinish();
}

} // namespace ww
