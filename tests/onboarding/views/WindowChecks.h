#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPalette>
#include <QWidget>

#include <string>
#include <vector>

namespace ww::test {

// Every shown label or button whose text does not fit the room it was given, one line each.
inline std::vector<std::string> cutTexts(const QWidget *window)
{
    std::vector<std::string> cut;
    for (const QLabel *label : window->findChildren<QLabel *>()) {
        if (!label->isVisibleTo(window) || label->text().isEmpty())
            continue;
        const bool fits = label->wordWrap() ? label->height() >= label->heightForWidth(label->width())
                                            : label->width() >= label->sizeHint().width();
        if (!fits)
            cut.push_back(label->text().toStdString());
    }
    for (const QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        if (button->isVisibleTo(window) && button->width() < button->sizeHint().width())
            cut.push_back(button->text().toStdString());
    }
    return cut;
}

// The widgets Tab reaches, in order, starting after `window` itself.
inline std::vector<QWidget *> tabChain(QWidget *window)
{
    std::vector<QWidget *> chain;
    for (QWidget *next = window->nextInFocusChain(); next && next != window; next = next->nextInFocusChain()) {
        if (next->isVisibleTo(window) && next->isEnabled() && (next->focusPolicy() & Qt::TabFocus))
            chain.push_back(next);
    }
    return chain;
}

// What a screen reader says for a control: its accessible name, else its text.
inline QString spokenName(const QWidget *widget)
{
    if (!widget->accessibleName().isEmpty())
        return widget->accessibleName();
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        return button->text();
    return {};
}

// The button showing `text`, or nothing.
inline QAbstractButton *buttonTitled(const QWidget *window, const QString &text)
{
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

// A dark palette like a desktop's dark theme gives.
inline QPalette darkPalette()
{
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x24, 0x24, 0x24));
    dark.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
    dark.setColor(QPalette::AlternateBase, QColor(0x2c, 0x2c, 0x2c));
    dark.setColor(QPalette::Text, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Button, QColor(0x33, 0x33, 0x33));
    dark.setColor(QPalette::ButtonText, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Highlight, QColor(0x35, 0x84, 0xe4));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    dark.setColor(QPalette::Link, QColor(0x78, 0xae, 0xed));
    dark.setColor(QPalette::PlaceholderText, QColor(0x99, 0x99, 0x99));
    dark.setColor(QPalette::Light, QColor(0x44, 0x44, 0x44));
    dark.setColor(QPalette::Mid, QColor(0x30, 0x30, 0x30));
    dark.setColor(QPalette::Dark, QColor(0x18, 0x18, 0x18));
    return dark;
}

// Saves a picture of the window into $WORDWARDEN_RENDER_DIR when that is set.
inline void renderIfAsked(QWidget *window, const QString &name)
{
    const QString folder = qEnvironmentVariable("WORDWARDEN_RENDER_DIR");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    window->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

} // namespace ww::test
