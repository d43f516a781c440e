#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <optional>

namespace ww {

// Why a fragment's words could not be edited; the caller then pastes plain text and logs this.
enum class HtmlEditRefusal { tooLarge, notDecodable, notAligned, editNotPlaceable, bringsMoreThanItsText };
QStringView rawValue(HtmlEditRefusal);

struct HtmlEditResult {
    std::optional<QByteArray> html; // the edited fragment, same encoding and framing as given
    HtmlEditRefusal refusal = HtmlEditRefusal::notAligned; // meaningful only without html
};

// Applies to `html` (the text/html flavour of one copy, bytes as the clipboard held them) the
// word-level edits that turn `plainBefore` (the text/plain flavour of the same copy) into
// `plainAfter` (the corrected text). Only text nodes change; every element, attribute, comment and
// byte between the changed text nodes is kept as it came.
HtmlEditResult editHtmlWords(const QByteArray &html, const QString &plainBefore, const QString &plainAfter);

// Whether a paste of `html` (the text/html flavour of one copy) in place of a selection whose
// text/plain flavour is `plain` brings that text alone: the document holds nothing but the
// fragment's words in inline elements, and the text they show, spaces and line breaks included, is
// `plain` exactly. A word processor imports the whole document: a paragraph or other block around
// the words (an application that copies a whole document around the selection), a title, a table
// cell or words outside the fragment's markers, hidden or preformatted elements, a <br> where the
// text holds a space, a space before or after the words; any of these and the plain text goes.
bool pastesOnlyItsText(const QByteArray &html, const QString &plain);

// Why a paste of `html` would not bring `plain` alone, or nothing where it would: notAligned where
// its words are not the text's, bringsMoreThanItsText where it holds more or shows them otherwise,
// tooLarge or notDecodable where it is not read at all.
std::optional<HtmlEditRefusal> pasteRefusal(const QByteArray &html, const QString &plain);

// Upper bound on the fragment's size in bytes that the copy keeps at all. A browser's copy of a
// whole 100,000-unit text (the most a correction takes) in paragraphs, with a few thousand styled
// runs each carrying the 700 bytes of inline style Chromium writes, stays under it; the parser
// takes about 0.4 s for that much.
inline constexpr qsizetype maxHtmlBytes = 2 * 1024 * 1024;

// The longest plain text, in UTF-16 units, whose HTML is edited: the most a correction takes.
inline constexpr qsizetype maxHtmlPlainUnits = 100'000;

} // namespace ww
