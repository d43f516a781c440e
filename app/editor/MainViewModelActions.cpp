// Presets and the actions on a review of the editor window.
#include "app/editor/MainViewModel.h"

#include "core/async/Sleep.h"
#include "core/text/TextWhitespace.h"

#include <algorithm>

namespace ww {

// Stores the current style, language and the settings' custom rules under the trimmed name, then
// selects the new preset. A name of blanks alone does nothing and sets no error.
void MainViewModel::savePreset(const QString &name)
{
    const QString trimmed = trimmedText(name);
    if (trimmed.isEmpty())
        return;
    Preset preset;
    preset.id = QUuid::createUuid();
    preset.name = trimmed;
    preset.style = style_;
    preset.customRules = deps_.settings->customRules();
    preset.language = languagePreference_;
    preset.createdAt = preset.updatedAt = deps_.job->services().now();
    std::vector<Preset> loaded;
    // Saving and reloading fill only a local list, so a failure in either leaves the published
    // presets and the selection as they were.
    try {
        deps_.presets->save(preset);
        loaded = deps_.presets->load();
    } catch (...) {
        setError(strings_.presetSaveFailed);
        return;
    }
    // The list goes out before the selection, so listeners can find the new id in it.
    setPresets(std::move(loaded));
    setSelectedPresetId(preset.id);
}

void MainViewModel::deletePreset()
{
    if (!selectedPresetId_)
        return;
    std::vector<Preset> loaded;
    try {
        deps_.presets->remove(*selectedPresetId_);
        loaded = deps_.presets->load();
    } catch (...) {
        setError(strings_.presetDeleteFailed);
        return;
    }
    setPresets(std::move(loaded));
    setSelectedPresetId(std::nullopt);
}

// The id is published even when it is empty or matches no preset; the style, rules and language
// then stay. Style and rules also go into the settings, while the language is set only here.
void MainViewModel::selectPreset(std::optional<QUuid> id)
{
    setSelectedPresetId(id);
    if (!id)
        return;
    const auto preset = std::find_if(presets_.begin(), presets_.end(), [&](const Preset &p) { return p.id == *id; });
    if (preset == presets_.end())
        return;
    // A copy, because setStyle() emits: a slot that replaced presets_ would leave the iterator
    // dangling.
    const Preset chosen = *preset;
    setStyle(chosen.style);
    deps_.settings->setStyle(chosen.style);
    deps_.settings->setCustomRules(chosen.customRules);
    setLanguagePreference(chosen.language);
}

// Changes a copy and publishes it, so reviewChanged is emitted. keptResult_ stays, so a toggle
// after a copy can make the correction unkept again.
void MainViewModel::toggleEdit(const QString &id)
{
    if (!review_)
        return;
    CorrectionReview changed = *review_;
    const auto edit = std::find_if(changed.edits.begin(), changed.edits.end(), [&](const ReviewEdit &e) { return e.id == id; });
    if (edit == changed.edits.end())
        return;
    edit->accepted = !edit->accepted;
    setReview(std::move(changed));
}

void MainViewModel::setAllEdits(bool accepted)
{
    if (!review_)
        return;
    CorrectionReview changed = *review_;
    for (ReviewEdit &edit : changed.edits)
        edit.accepted = accepted;
    setReview(std::move(changed));
}

void MainViewModel::copyAccepted()
{
    if (!review_)
        return;
    keptResult_ = review_->finalText();
    deps_.clipboard->write(*keptResult_);
    recordKeptEdits(review_->acceptedCount());
    reviewKept_ = true;
    holdsUnkeptText_ = false;
    setIsCopied(true);
    // Without this, a second copy 1500 ms after the first would lose its mark 500 ms later, when
    // the first timer ends.
    if (copiedTask_)
        copiedTask_->cancel();
    copiedTask_ = spawn([self = QPointer<MainViewModel>(this)](CancellationToken cancel) {
        return resetCopiedLater(self, cancel);
    });
}

QCoro::Task<> MainViewModel::resetCopiedLater(QPointer<MainViewModel> self, CancellationToken cancel)
{
    const bool waited = co_await sleepFor(copiedDuration, cancel);
    if (waited && self)
        self->setIsCopied(false);
}

void MainViewModel::replaceInput()
{
    if (!review_)
        return;
    // The text, the result and the count all come from the review, so they are read before it is
    // removed below.
    setInput(review_->finalText());
    recordKeptEdits(review_->acceptedCount());
    holdsUnkeptText_ = false; // the correction's own text
    setReview(std::nullopt);
    setLastRun(std::nullopt);
}

void MainViewModel::restoreOriginal()
{
    if (!review_)
        return;
    // setInput() overwrites the flag, so its value is saved here and put back afterwards.
    const bool unkept = holdsUnkeptText_; // the text was corrected, whatever its words now
    dropUnkeptReview();
    setInput(review_->original);
    holdsUnkeptText_ = unkept;
    setReview(std::nullopt);
    setLastRun(std::nullopt);
}

// The history counts the edits the user kept of this window's correction: those accepted at the
// last copy or Replace Text, or none when the original comes back before anything was kept.
void MainViewModel::recordKeptEdits(std::int64_t kept)
{
    if (!reviewEntry_)
        return;
    // An unchanged count writes nothing. Copying with 3 accepted edits twice amends once at most;
    // a later copy with 4 replaces the entry holding 3, since the last written entry is kept for
    // the next change.
    if (reviewEntry_->acceptedEdits == kept)
        return;
    UsageEntry amended = *reviewEntry_;
    amended.acceptedEdits = kept;
    deps_.job->amend(*reviewEntry_, amended);
    reviewEntry_ = std::move(amended);
}

// Has to run before setReview(std::nullopt), which discards the entry it amends. A review already
// copied keeps its count.
void MainViewModel::dropUnkeptReview()
{
    if (review_ && !reviewKept_)
        recordKeptEdits(0);
}

void MainViewModel::clear()
{
    dropUnkeptReview();
    setInput(QString());
    holdsUnkeptText_ = false;
    setReview(std::nullopt);
    setLastRun(std::nullopt);
    setError(std::nullopt);
    setFallbackModel(std::nullopt);
}

void MainViewModel::showReview(const CorrectionReview &review, std::optional<CorrectionRun> run)
{
    dropUnkeptReview();
    setInput(review.original);
    holdsUnkeptText_ = false; // another application's text, corrected there
    // The result counts as held from the start, so holdsUnkeptCorrection() stays false until the
    // user changes an edit in a way that alters the text.
    keptResult_ = review.finalText();
    setReview(review);
    // setReview() keeps the entry when given a review. Left in place, the earlier run's entry
    // would be amended by a copy of this one.
    reviewEntry_.reset();
    setLastRun(std::move(run));
    setError(std::nullopt);
    setFallbackModel(std::nullopt);
}

} // namespace ww
