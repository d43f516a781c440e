/*
 * Supplies the indicator tests with one table of states to walk through and with a check for texts
 * that do not fit. everyState words the table with the strings it is given, so a caller can repeat
 * it for each language, style and palette. cutTexts measures the labels and buttons of a view that
 * has already been laid out and returns a line for each that is too small or out of place, so an
 * empty list means that they all fit.
 */
#pragma once

#include "app/hotkey/indicator/IndicatorStrings.h"
#include "app/hotkey/indicator/view/IndicatorView.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

#include <string>
#include <vector>

namespace ww::test {

struct NamedState {
    // Used in failure messages and as part of picture file names, so it has to differ from the
    // other names in the table, or one picture would overwrite another, and it must hold no path
    // separator.
    std::string name;
    IndicatorState state;
    QString undoKey = {}; // the key said on the card beside Undo
};

// Every state the flow shows, worded in one language, with the actions the producers attach.
inline std::vector<NamedState> everyState(const IndicatorStrings &s)
{
    using namespace Indicator;
    const auto settings = IndicatorAction::openSettings;
    // Long enough that it has to wrap, so a view that gives a failure too little height is found
    // out.
    const QString longError = QStringLiteral("The server answered with status 529: the service is overloaded, please try again in a moment.");
    return {
        {"working", Working{QStringLiteral("Claude Sonnet 4.5"), s.styleName(WritingStyle::collaborative)}},
        // A local server's model name and address: one word each, wider than the card.
        {"working-longModelName",
         Working{QStringLiteral("hf.co/unsloth/Qwen3_Coder_30B_A3B_Instruct_GGUF:Q4_K_XL"), s.styleName(WritingStyle::grammar)}},
        {"replaced", Done{DoneKind::replaced, 1530, 3, true}, QStringLiteral("Ctrl+Shift+Z")},
        {"replaced-one", Done{DoneKind::replaced, 870, 1, false}},
        {"copied", Done{DoneKind::copied, 2210, 12, false}},
        {"unchanged", Done{DoneKind::unchanged, 900, 0, false}},
        {"restored", Done{DoneKind::restored, 0, 0, false}},
        {"selectTextFirst", Failed{s.selectTextFirst, std::nullopt}},
        {"accessibilityRequired", Failed{s.accessibilityRequired, IndicatorAction::openSystemSettings}},
        {"missingKey", Failed{s.missingKey(s.providerName(Provider::openrouter)), settings}},
        {"keychainUnreadable", Failed{s.keychainUnreadable, settings}},
        {"correctionFailed", Failed{s.correctionFailed(s.providerName(Provider::anthropic), longError), std::nullopt}},
        {"onDeviceUnavailable",
         Failed{s.onDeviceUnavailable(OnDeviceUnavailableReason::notEnabled, QStringLiteral("http://gpubox.lab.internal.example.org:11434/v1")),
                settings}},
        {"focusChanged", Failed{s.focusChanged, std::nullopt}},
        {"notConfirmed", Failed{s.notConfirmed, std::nullopt}},
        {"notRestored", Failed{s.notRestored, std::nullopt}},
        {"pasteFailed", Failed{s.pasteFailed, std::nullopt}},
        {"clipboardUnreadable", Failed{s.clipboardUnreadable, IndicatorAction::review}},
        {"pasteNotTaken", Failed{s.pasteNotTaken, IndicatorAction::review}},
        {"unreadableClipboard", Failed{s.unreadableClipboard, std::nullopt}},
        {"unreadableKeys", Failed{s.unreadableKeys, std::nullopt}},
        {"unreadableTerminal", Failed{s.unreadableTerminal, std::nullopt}},
        {"unreadableWindow", Failed{s.unreadableWindow, std::nullopt}},
        {"unreadableLate", Failed{s.unreadableLate, std::nullopt}},
        {"unreadableNotHandedOver", Failed{s.unreadableNotHandedOver, std::nullopt}},
        {"unreadableTooLong", Failed{s.unreadableTooLong, std::nullopt}},
        {"timedOut", Failed{s.timedOut, std::nullopt}},
        {"alreadyWorking", Failed{s.alreadyWorking, std::nullopt}},
        {"activeAppUnavailable", Failed{s.activeAppUnavailable, std::nullopt}},
        {"shortcutUnavailable", Failed{s.shortcutUnavailable, settings}},
        {"undoUnavailable", Failed{s.undoUnavailable, std::nullopt}},
        {"undoFailed", Failed{s.undoFailed, std::nullopt}},
    };
}

// Every text of a laid-out view that does not fit where it is drawn, one line each.
inline std::vector<std::string> cutTexts(QWidget *root)
{
    std::vector<std::string> cut;
    // Starts at (0, 0) in the root's own coordinates, the system that mapTo brings each widget
    // into below.
    const QRect bounds = root->rect();
    for (QLabel *label : root->findChildren<QLabel *>()) {
        // The part inside the label's frame and contents margins, which is what remains for the
        // text.
        const QRect area = label->contentsRect();
        const QFontMetrics metrics(label->font());
        // A wrapping label is measured at its actual width with almost unlimited height: a long
        // text then shows as too much height, and a single word that cannot break as too much
        // width. Other labels need their whole text on one line. In a label 150 wide, a text of
        // 200 is too wide without wrapping, but with wrapping it needs a second line.
        const QRect needed = label->wordWrap()
                                 ? metrics.boundingRect(QRect(0, 0, area.width(), 100000), Qt::TextWordWrap, label->text())
                                 : QRect(0, 0, metrics.horizontalAdvance(label->text()), metrics.height());
        const QRect placed(label->mapTo(root, QPoint(0, 0)), label->size());
        // Having enough room of its own is not sufficient: a label that reaches past the root's
        // edge is clipped there, so its place is checked too.
        if (needed.width() > area.width() || needed.height() > area.height() || !bounds.contains(placed))
            cut.push_back(label->text().toStdString() + " needs " + std::to_string(needed.width()) + "x" + std::to_string(needed.height()) +
                          " has " + std::to_string(area.width()) + "x" + std::to_string(area.height()) + " at " +
                          std::to_string(placed.x()) + "," + std::to_string(placed.y()) + " in " + std::to_string(bounds.width()) + "x" +
                          std::to_string(bounds.height()));
    }
    for (QPushButton *button : root->findChildren<QPushButton *>()) {
        const QRect placed(button->mapTo(root, QPoint(0, 0)), button->size());
        // The size hint covers the title together with the style's padding, so a button smaller
        // than its hint counts as cut even if the bare letters would still fit.
        if (button->sizeHint().width() > button->width() || button->sizeHint().height() > button->height() || !bounds.contains(placed))
            cut.push_back("button " + button->text().toStdString() + " needs " + std::to_string(button->sizeHint().width()) + " has " +
                          std::to_string(button->width()) + " at " + std::to_string(placed.x()) + "," + std::to_string(placed.y()) + " in " +
                          std::to_string(bounds.width()) + "x" + std::to_string(bounds.height()));
    }
    return cut;
}

} // namespace ww::test
