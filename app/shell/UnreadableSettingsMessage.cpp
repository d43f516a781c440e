#include "app/shell/UnreadableSettingsMessage.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

namespace ww {

UnreadableSettingsMessage::UnreadableSettingsMessage(UnreadableSettingsFile file, const Localizer &texts)
    : QMessageBox(QMessageBox::Warning, QString(), QString(), QMessageBox::NoButton), file_(std::move(file)),
      close_(addButton(QString(), QMessageBox::AcceptRole))
{
    setWindowModality(Qt::NonModal);
    setTextFormat(Qt::PlainText);
    // The path can be copied from the message.
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    setDefaultButton(close_);
    setEscapeButton(close_);
    applyLanguage(texts);
}

void UnreadableSettingsMessage::applyLanguage(const Localizer &texts)
{
    setWindowTitle(texts.text(QStringLiteral("settingsUnreadable.title")));
    const QString where = texts.text(file_.movedAside ? QStringLiteral("settingsUnreadable.keptAt")
                                                      : QStringLiteral("settingsUnreadable.leftInPlace"));
    // The path on a line of its own: lines may break at any slash in it.
    setText(texts.text(QStringLiteral("settingsUnreadable.message")) + QStringLiteral("\n\n") + where + QLatin1Char('\n')
            + file_.keptAt);
    // The box wraps its text at half the screen's width, and a path breaks after any slash: the text
    // is given room for the whole path on its line, up to most of the screen (a longer path breaks).
    if (auto *label = findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))) {
        const QMargins margins = label->contentsMargins();
        const int path = label->fontMetrics().horizontalAdvance(file_.keptAt) + margins.left() + margins.right() + 2 * label->margin() + 1;
        const QScreen *shown = screen() ? screen() : QGuiApplication::primaryScreen();
        label->setMinimumWidth(shown ? std::min(path, shown->availableGeometry().width() * 3 / 4) : path);
    }
    close_->setText(texts.text(QStringLiteral("settingsUnreadable.close")));
}

} // namespace ww
