/*
 * Keeps a text field in a plain string: reads hand out its text, selection and objects, and edits
 * change them as the switches allow. Each edit is logged before its checks, so refused ones show
 * up in `edits` too. Edits that go through end in edited(), which records the text and starts the
 * stall that later value() calls run down. The replacer at the end answers from a queue instead.
 */
#include "tests/support/fakes/FakeTextField.h"

#include "tests/support/fakes/ForwardingTextField.h"

#include <stdexcept>

namespace ww::test {

std::optional<QString> FakeTextField::selectedText() const
{
    if (selectionUnreadable || selectedTextUnreadable)
        return std::nullopt;
    return text.mid(selection.location, selection.length);
}

std::optional<QString> FakeTextField::value() const
{
    // A stalled read leaves valueReadsLeft alone. With stallsAfterEdit at 2, two reads after an
    // edit fail and the third gets the text.
    if (stalled > 0) {
        --const_cast<FakeTextField *>(this)->stalled;
        return std::nullopt;
    }
    if (valueReadsLeft == 0)
        return std::nullopt;
    // A negative count means no limit, so only a positive one goes down.
    if (valueReadsLeft > 0)
        --const_cast<FakeTextField *>(this)->valueReadsLeft;
    return text;
}

std::optional<TextRange> FakeTextField::selectedTextRange() const
{
    if (selectionUnreadable)
        return std::nullopt;
    return selection;
}

std::optional<QRectF> FakeTextField::bounds(TextRange range) const
{
    if (range.location < 0 || range.end() > text.size())
        return std::nullopt;
    return rect;
}

EditStatus FakeTextField::deleteText(TextRange range)
{
    edits << QStringLiteral("delete %1+%2").arg(range.location).arg(range.length);
    // Place and length must both match: after inserting 3 units at 5, only 5+3 passes while
    // `deletes` is off.
    const bool takesInsertBack = deletesInserted && range == lastInsert;
    if ((!deletes && !takesInsertBack) || deletesLeft == 0 || range.location < 0 || range.end() > text.size())
        return EditStatus::refused;
    if (deletesLeft > 0)
        --deletesLeft;
    // Only the asked range was checked; QString::remove stops at the end of the text if the
    // overrun reaches past it.
    text.remove(range.location, range.length + deleteOverrun);
    if (!styles.isEmpty())
        styles.remove(range.location, range.length + deleteOverrun);
    selection = {range.location, 0}; // the selection goes with an edit, as in GTK
    return edited(EditStatus::done);
}

EditStatus FakeTextField::insertText(qsizetype location, const QString &inserted)
{
    edits << QStringLiteral("insert %1:%2").arg(location).arg(inserted);
    if (inserts == Inserts::never || insertsLeft == 0 || location < 0 || location > text.size())
        return EditStatus::refused;
    if (insertsLeft > 0)
        --insertsLeft;
    // This mode ignores `location` and skips altersInsert, maxLength and lastInsert.
    if (inserts == Inserts::replacingSelection) {
        text.replace(selection.location, selection.length, inserted);
    } else {
        QString kept = altersInsert ? altersInsert(inserted) : inserted;
        // With maxLength 10 and 8 units present, two units are kept; a full field keeps none and
        // still reports the edit as done.
        if (maxLength >= 0)
            kept.truncate(std::max<qsizetype>(0, maxLength - text.size()));
        if (!styles.isEmpty()) {
            // In "bbii" an insert at 1 takes 'b', while one at 2 sits between two runs and gets
            // '.'.
            const bool inside = location > 0 && location < styles.size() && styles[location - 1] == styles[location];
            styles.insert(location, QString(kept.size(), inside ? styles[location] : QChar(u'.')));
        }
        text.insert(location, kept);
        lastInsert = TextRange{location, kept.size()};
        if (losesTailOnInsert)
            text.truncate(location + kept.size());
    }
    // The caret ends up before the inserted text, not after it.
    selection = {location, 0};
    return edited(EditStatus::done);
}

EditStatus FakeTextField::setValue(const QString &whole)
{
    edits << QStringLiteral("set %1").arg(whole);
    if (!replacesWhole)
        return EditStatus::refused;
    text = whole;
    if (!styles.isEmpty())
        styles = QString(text.size(), QChar(u'.'));
    selection = {text.size(), 0};
    return edited(EditStatus::done);
}

EditStatus FakeTextField::edited(EditStatus status)
{
    states << text;
    // Each edit restarts the count rather than adding to it. The text has already changed when
    // noAnswer is returned.
    stalled = stallsAfterEdit;
    return stallsAfterEdit > 0 ? EditStatus::noAnswer : status;
}

bool FakeTextField::setSelectedTextRange(TextRange range)
{
    edits << QStringLiteral("select %1+%2").arg(range.location).arg(range.length);
    if (!selects || range.location < 0 || range.end() > text.size())
        return false;
    selection = range;
    return true;
}

std::vector<EmbeddedObject> FakeTextField::embeddedObjects(TextRange range) const
{
    std::vector<EmbeddedObject> within;
    for (const EmbeddedObject &object : objects) {
        // The range is half-open: an object exactly at range.end() is left out.
        if (object.offset >= range.location && object.offset < range.end())
            within.push_back({object.offset, object.text ? std::make_shared<ForwardingTextField>(object.text) : nullptr});
    }
    return within;
}

QCoro::Task<ReplaceOutcome> ScriptedReplacer::replaceSelection(TargetApp app, QString original, SelectionSource source,
                                                               std::optional<FocusToken> focus, Replacement newText,
                                                               std::shared_ptr<const PasteboardSnapshot>, CancellationToken)
{
    calls.push_back({app, original, source, focus, newText.text, newText.html});
    if (answers.empty())
        throw std::logic_error("write-back beyond the script");
    // Taken off the queue before it is looked at, so a scripted exception uses up its turn as
    // well.
    auto answer = answers.front();
    answers.pop_front();
    if (auto *error = std::get_if<std::exception_ptr>(&answer))
        std::rethrow_exception(*error);
    co_return std::get<ReplaceOutcome>(answer);
}

} // namespace ww::test
