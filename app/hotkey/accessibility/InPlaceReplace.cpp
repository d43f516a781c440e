#include "app/hotkey/accessibility/InPlaceReplace.h"

#include "core/async/Sleep.h"
#include "core/review/Review.h"

#include <QDeadlineTimer>
#include <QTextBoundaryFinder>

#include <memory>
#include <optional>
#include <vector>

namespace ww {

namespace {

// A busy or stopped application lets calls run into their timeout while the edits sent to it still
// land, in order, once it runs: a read that went unanswered is asked again, for a while, before the
// write judges what its edits did. The while is the write's, not each read's: one that stops for good
// ends the write after one bound of silence, however many reads are left to ask it. A cancel spends
// it at once: every read left is asked once, and a call that went unanswered is not asked again.
class Patience {
public:
    static constexpr qint64 silenceBoundMs = 4000;

    explicit Patience(CancellationToken cancel) : cancel_(std::move(cancel)) {}

    void heard() { silent_.reset(); }
    bool spent()
    {
        if (!silent_)
            silent_.emplace(silenceBoundMs);
        return cancel_.isCancelled() || silent_->hasExpired();
    }
    const CancellationToken &cancel() const { return cancel_; }
    // What is left of the bound of silence.
    std::chrono::milliseconds left() const
    {
        return silent_ ? std::chrono::milliseconds(silent_->remainingTime()) : std::chrono::milliseconds(silenceBoundMs);
    }

private:
    CancellationToken cancel_;
    std::optional<QDeadlineTimer> silent_; // since the first unanswered call in a row
};

// One text the write edits: the field's own, or the text of a link embedded in it.
struct EditedText {
    AXTextField *field = nullptr;
    // A link's text is handed out to the caller alone: held here for as long as the write uses `field`.
    std::shared_ptr<AXTextField> link;
    QString before;
    QString now; // as the last read back found it
    Patience *patience = nullptr; // the write's, shared by its texts
};

// A stretch of the selection's words and where it stands: in which text, from which offset there.
// An object without words of its own (an image) is a stretch of no words that nothing writes into.
struct Stretch {
    qsizetype text = 0; // index into the edited texts
    qsizetype textStart = 0;
    qsizetype wordsStart = 0;
    qsizetype length = 0;
    bool writable = true;

    qsizetype wordsEnd() const { return wordsStart + length; }
};

struct SelectionWords {
    QString words;
    std::vector<Stretch> stretches;
    std::vector<EditedText> texts; // the field's own first
};

// One edit of one text: `inserted` goes in at `at`, or `deleted` goes out from there.
struct Step {
    qsizetype text = 0;
    qsizetype at = 0;
    QString inserted;
    QString deleted;

    Step inverse() const { return {text, at, deleted, inserted}; }
    QString appliedTo(const QString &content) const
    {
        return QString(content).remove(at, deleted.size()).insert(at, inserted);
    }
};

std::optional<SelectionWords> wordsOf(AXTextField &field, const QString &before, TextRange range)
{
    SelectionWords result;
    result.texts.push_back({&field, nullptr, before, before});
    const QStringView selection = QStringView(before).sliced(range.location, range.length);
    if (!holdsEmbeddedObject(selection)) {
        result.words = selection.toString();
        result.stretches.push_back({0, range.location, 0, range.length});
        return result;
    }
    const std::vector<EmbeddedObject> objects = field.embeddedObjects(range);
    qsizetype from = range.location;
    const auto ownText = [&](qsizetype to) {
        result.stretches.push_back({0, from, result.words.size(), to - from});
        result.words += QStringView(before).sliced(from, to - from);
    };
    for (const EmbeddedObject &object : objects) {
        if (object.offset < from || object.offset >= range.end() || before[object.offset] != embeddedObjectCharacter)
            return std::nullopt;
        if (QStringView(before).sliced(from, object.offset - from).contains(embeddedObjectCharacter))
            return std::nullopt; // an object the field did not name: its words are unknown
        ownText(object.offset);
        const std::optional<QString> words = object.text ? object.text->value() : std::nullopt;
        const bool writable = words && !holdsEmbeddedObject(*words);
        const qsizetype text = writable ? static_cast<qsizetype>(result.texts.size()) : 0;
        if (writable)
            result.texts.push_back({object.text.get(), object.text, *words, *words});
        result.stretches.push_back({text, 0, result.words.size(), words ? words->size() : 0, writable});
        result.words += words.value_or(QString());
        from = object.offset + 1;
    }
    if (QStringView(before).sliced(from, range.end() - from).contains(embeddedObjectCharacter))
        return std::nullopt;
    ownText(range.end());
    return result;
}

bool atGraphemeBoundary(const QString &text, qsizetype position)
{
    if (position <= 0 || position >= text.size())
        return true;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(position);
    return finder.isAtBoundary();
}

qsizetype firstGraphemeLength(const QString &text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    const qsizetype next = finder.toNextBoundary();
    return next > 0 ? next : text.size();
}

// The steps that turn `removed` at `at` of a text into `added`. Characters only added or only
// taken away, between what both share at their start and at their end, are one edit. Words replaced
// are written whole: the new ones go in behind the first old character, inside its run so they take
// its style, and the old ones go after. Each state the field passes through, and so each step of the
// application's own undo, then shows whole words, new or old, never letters of both in one word.
std::vector<Step> stepsFor(qsizetype text, qsizetype at, const QString &removed, const QString &added)
{
    const qsizetype shorter = std::min(removed.size(), added.size());
    qsizetype head = 0;
    while (head < shorter && removed[head] == added[head])
        ++head;
    while (head > 0 && !(atGraphemeBoundary(removed, head) && atGraphemeBoundary(added, head)))
        --head;
    qsizetype tail = 0;
    while (tail < shorter - head && removed[removed.size() - 1 - tail] == added[added.size() - 1 - tail])
        ++tail;
    while (tail > 0
           && !(atGraphemeBoundary(removed, removed.size() - tail) && atGraphemeBoundary(added, added.size() - tail)))
        --tail;
    const QString gone = removed.sliced(head, removed.size() - head - tail);
    const QString coming = added.sliced(head, added.size() - head - tail);
    const qsizetype from = at + head;
    if (gone.isEmpty())
        return {{text, from, coming, {}}};
    if (coming.isEmpty())
        return {{text, from, {}, gone}};
    const QString gap = QStringLiteral(" ");
    const qsizetype first = firstGraphemeLength(removed);
    const QString firstOld = removed.first(first);
    if (added.startsWith(firstOld) && atGraphemeBoundary(added, first)) {
        // "teh": "t|he t|eh" reads "the teh", then " teh" goes.
        return {{text, at + first, added.sliced(first) + gap + firstOld, {}},
                {text, at + added.size(), {}, gap + removed}};
    }
    // "cat" for "dog": "d|og cat d|og" reads "dog cat dog", then "dog " goes, then " dog".
    return {{text, at + first, removed.sliced(first) + gap + added + gap + firstOld, {}},
            {text, at, {}, removed + gap},
            {text, at + added.size(), {}, gap + removed}};
}

// The stretch a change of the words over start..<end lies in: the field's own text before a link's.
const Stretch *stretchFor(const std::vector<Stretch> &stretches, qsizetype start, qsizetype end)
{
    for (const bool own : {true, false}) {
        for (const Stretch &stretch : stretches) {
            if (stretch.writable && (stretch.text == 0) == own && stretch.wordsStart <= start
                && end <= stretch.wordsEnd())
                return &stretch;
        }
    }
    return nullptr;
}

// Every step, from the last change to the first; nothing when a change touches an object.
std::optional<std::vector<Step>> planFor(const SelectionWords &selection, const QString &newText)
{
    const std::vector<Review::Chunk> chunks
        = Review::diff(Review::tokenize(selection.words), Review::tokenize(newText), selection.words.size());
    std::vector<Step> steps;
    for (auto chunk = chunks.rbegin(); chunk != chunks.rend(); ++chunk) {
        const Stretch *stretch = stretchFor(selection.stretches, chunk->start, chunk->end);
        if (!stretch)
            return std::nullopt;
        const qsizetype at = stretch->textStart + (chunk->start - stretch->wordsStart);
        for (Step &step : stepsFor(stretch->text, at, chunk->removed, chunk->added))
            steps.push_back(std::move(step));
    }
    return steps;
}

enum class StepResult {
    done,
    noEffect, // the text reads as it did
    altered, // the text reads as something else than asked
    unknown, // the text cannot be read: the edit may stand there
};

constexpr std::chrono::milliseconds askAgainPause{40};

// The pause, and the wait for an application that went silent to answer again, go by on the event
// loop; a cancel ends them, and the call is not asked again.
template <typename Ask>
QCoro::Task<std::invoke_result_t<Ask>> patiently(AXTextField &field, Patience &patience, Ask ask)
{
    auto answer = ask();
    while (!answer && !patience.spent()) {
        const CancellationToken cancel = patience.cancel();
        const bool paused = co_await sleepFor(askAgainPause, cancel);
        if (!paused)
            break;
        const auto left = patience.left();
        const bool answering = co_await field.whenAnswering(left, cancel);
        if (!answering)
            break;
        answer = ask();
    }
    if (answer)
        patience.heard();
    co_return answer;
}

QCoro::Task<std::optional<QString>> readBack(const EditedText &text)
{
    AXTextField *field = text.field;
    const auto value = [field] { return field->value(); };
    std::optional<QString> read = co_await patiently(*field, *text.patience, value);
    co_return read;
}

QCoro::Task<StepResult> run(EditedText &text, Step step)
{
    const QString wanted = step.appliedTo(text.now);
    if (step.inserted.isEmpty())
        text.field->deleteText({step.at, step.deleted.size()});
    else
        text.field->insertText(step.at, step.inserted);
    const std::optional<QString> after = co_await readBack(text);
    if (!after)
        co_return StepResult::unknown;
    if (*after == text.now)
        co_return StepResult::noEffect;
    const bool done = after->size() == wanted.size() && canonicallyEqual(*after, wanted);
    // An insert the field altered (cut short, say) comes back out where it stands.
    if (!done && !step.inserted.isEmpty() && after->size() > text.now.size()
        && after->startsWith(QStringView(text.now).first(step.at)) && after->endsWith(QStringView(text.now).sliced(step.at)))
        text.field->deleteText({step.at, after->size() - text.now.size()});
    if (done) {
        text.now = *after;
    } else {
        const std::optional<QString> taken = co_await readBack(text);
        text.now = taken.value_or(*after); // what the steps taken back meet
    }
    co_return done ? StepResult::done : StepResult::altered;
}

// Writes a whole text again after an edit went wrong, unless it holds an embedded object: written
// back as text, the object would become a bare U+FFFC. True when the text then reads as it was.
QCoro::Task<bool> restoreWhole(EditedText &text)
{
    const std::optional<QString> now = co_await readBack(text);
    if (now == text.before)
        co_return true;
    if (holdsEmbeddedObject(text.before))
        co_return false;
    text.field->setValue(text.before);
    const std::optional<QString> after = co_await readBack(text);
    co_return after == text.before;
}

// A step made, or one whose effect could not be read, and how its text read before and after it.
struct MadeStep {
    Step step;
    QString before;
    QString after;
};

// Takes back the steps made, the last first, each only while its text reads as that step left it:
// an edit taken back in a text that moved on would land beside the characters it meant. A step whose
// effect went unread and did not land is passed over. Then puts back whole whatever still differs.
// True when every text reads as it did.
QCoro::Task<bool> takeBack(std::vector<EditedText> &texts, const std::vector<MadeStep> &made)
{
    for (auto m = made.rbegin(); m != made.rend(); ++m) {
        EditedText &text = texts[m->step.text];
        const std::optional<QString> now = co_await readBack(text);
        if (!now)
            break;
        text.now = *now;
        if (*now == m->before)
            continue;
        if (*now != m->after)
            break;
        const Step inverse = m->step.inverse();
        const StepResult undone = co_await run(text, inverse);
        if (undone != StepResult::done)
            break;
    }
    bool restored = true;
    for (EditedText &text : texts) {
        const bool back = co_await restoreWhole(text);
        restored = back && restored;
    }
    co_return restored;
}

} // namespace

bool canonicallyEqual(const QString &a, const QString &b)
{
    return a == b || a.normalized(QString::NormalizationForm_C) == b.normalized(QString::NormalizationForm_C);
}

QCoro::Task<AXReplaceResult> replaceInPlace(AXTextField &field, const QString &before, const QString &selection,
                                            const QString &expected, bool normalizing, const QString &newText,
                                            InPlaceRefusal &refusal, CancellationToken cancel)
{
    refusal = InPlaceRefusal::editNotTaken;
    const std::optional<TextRange> range = field.selectedTextRange();
    if (!range || range->location < 0 || range->length <= 0 || range->end() > before.size()
        || QStringView(before).sliced(range->location, range->length) != selection)
        co_return AXReplaceResult::unsupported;
    std::optional<SelectionWords> words = wordsOf(field, before, *range);
    if (!words || selectionDiffers(words->words, expected, normalizing)) {
        if (holdsEmbeddedObject(selection))
            refusal = InPlaceRefusal::embeddedObject;
        co_return AXReplaceResult::unsupported;
    }
    if (canonicallyEqual(newText, words->words))
        co_return AXReplaceResult::unchanged;
    const std::optional<std::vector<Step>> plan = planFor(*words, newText);
    if (!plan) {
        refusal = InPlaceRefusal::embeddedObject;
        co_return AXReplaceResult::unsupported;
    }

    // Some toolkits insert over the selection wherever they are asked to insert.
    if (!plan->empty() && plan->front().text == 0 && !plan->front().inserted.isEmpty())
        field.setSelectedTextRange({plan->front().at, 0});
    Patience patience(std::move(cancel));
    for (EditedText &text : words->texts)
        text.patience = &patience;
    std::vector<MadeStep> made;
    for (const Step &step : *plan) {
        EditedText &text = words->texts[step.text];
        const QString now = text.now;
        const StepResult result = co_await run(text, step);
        if (result == StepResult::done) {
            made.push_back({step, now, text.now});
            continue;
        }
        if (result == StepResult::unknown)
            made.push_back({step, now, step.appliedTo(now)}); // it may land yet
        // All or nothing: every edit made is taken back, and only a field that reads as it did
        // is left to the paste.
        const bool takenBack = co_await takeBack(words->texts, made);
        if (!takenBack)
            co_return AXReplaceResult::notRestored;
        // A refused selection is no silence: it is asked once, right after the field answered.
        bool selected = field.setSelectedTextRange(*range);
        if (selected) {
            const auto selectedText = [&field] { return field.selectedText(); };
            const std::optional<QString> shown = co_await patiently(field, patience, selectedText);
            selected = shown == selection;
        }
        if (result != StepResult::altered && selected)
            co_return AXReplaceResult::unsupported;
        co_return AXReplaceResult::unverified;
    }
    // The user's selection stays over their text, now corrected, as a write over it would leave it.
    const EditedText &own = words->texts.front();
    field.setSelectedTextRange({range->location, range->length + own.now.size() - own.before.size()});
    co_return AXReplaceResult::applied;
}

std::optional<QString> wordsIn(AXTextField &field, const QString &text, TextRange range)
{
    if (range.location < 0 || range.length < 0 || range.end() > text.size())
        return std::nullopt;
    std::optional<SelectionWords> words = wordsOf(field, text, range);
    return words ? std::optional(std::move(words->words)) : std::nullopt;
}

std::optional<TextRange> placeOfWords(AXTextField &field, const QString &text, const QString &words)
{
    const std::optional<SelectionWords> read
        = words.isEmpty() ? std::nullopt : wordsOf(field, text, TextRange{0, text.size()});
    const qsizetype found = read ? read->words.indexOf(words) : -1;
    if (found < 0 || read->words.indexOf(words, found + 1) >= 0)
        return std::nullopt;
    // The field's own text runs between its objects, so every place in the words not inside an
    // object's is at or in one of the field's own stretches.
    const auto textAt = [&](qsizetype at) -> std::optional<qsizetype> {
        for (const Stretch &stretch : read->stretches) {
            const bool own = stretch.text == 0 && stretch.writable;
            if (own && at >= stretch.wordsStart && at <= stretch.wordsEnd())
                return stretch.textStart + at - stretch.wordsStart;
            if (!own && at > stretch.wordsStart && at < stretch.wordsEnd())
                return std::nullopt;
        }
        return std::nullopt;
    };
    const std::optional<qsizetype> start = textAt(found);
    const std::optional<qsizetype> end = textAt(found + words.size());
    return start && end ? std::optional(TextRange{*start, *end - *start}) : std::nullopt;
}

std::optional<QString> selectedWords(AXTextField &field)
{
    std::optional<QString> selected = field.selectedText();
    if (!selected || !holdsEmbeddedObject(*selected))
        return selected;
    const std::optional<QString> text = field.value();
    const std::optional<TextRange> range = field.selectedTextRange();
    if (!text || !range || range->location < 0 || range->length < 0 || range->end() > text->size()
        || QStringView(*text).sliced(range->location, range->length) != *selected)
        return std::nullopt;
    return wordsIn(field, *text, *range);
}

} // namespace ww
