#pragma once

#include "app/hotkey/coordinator/CoordinatorDependencies.h"
#include "app/services/correction/CorrectionRun.h"
#include "app/services/correction/job/CorrectionJob.h"
#include "core/async/Cancellation.h"
#include "core/review/Review.h"

#include <QObject>
#include <QCoroTask>
#include <QString>

#include <optional>

namespace ww {

// The program's main road: a press of the global shortcut, or a Services request, becomes a
// correction of the text selected in another application, written back over the selection or left
// on the clipboard, told by the indicator, a sound, a log line and a usage entry. Main thread.
//
// Each entry runs in a task of its own; whoever holds that task may cancel it through `cancel`.
// No entry throws. While one runs, the correction entries are turned away and the undo does nothing.
class HotkeyCoordinator final : public QObject {
public:
    explicit HotkeyCoordinator(CoordinatorDependencies deps, QObject *parent = nullptr);

    const CoordinatorDependencies &deps() const { return deps_; }
    // Runs started afterwards speak the new language.
    void setStrings(IndicatorStrings strings) { deps_.strings = std::move(strings); }

    bool isRunning() const { return isRunning_; }
    // The review of the last correction that produced a text, for the indicator's Review button.
    const std::optional<CorrectionReview> &lastReview() const { return lastReview_; }
    // The facts of the run behind lastReview().
    const std::optional<CorrectionRun> &lastRun() const { return lastRun_; }

    QCoro::Task<> handleHotkey(CancellationToken cancel = {});
    // `text` is what the Services request handed over; it is never read from the application.
    QCoro::Task<> handleService(QString text, WritingStyle style, CancellationToken cancel = {});
    QCoro::Task<> undoLastCorrection();

    // The corrected text, trimmed, between the selection's own leading and trailing whitespace.
    static QString applyingOriginalWhitespace(const QString &corrected, const QString &original);

private:
    struct ServiceRequest {
        QString text;
        WritingStyle style;
    };
    struct Selected;

    void rejectBusy();
    // A target answered the last press's copy after its read had found nothing selected.
    void copyAnsweredLate();
    QCoro::Task<> runCorrection(std::optional<ServiceRequest> request, CancellationToken cancel);
    QCoro::Task<std::optional<Selected>> takeText(const std::optional<ServiceRequest> &request, TargetApp target,
                                                  IndicatorStyle look, CancellationToken cancel);
    void failCorrection(Provider provider, const CorrectionJob::Outcome &ran, const CancellationToken &cancel,
                        IndicatorStyle look);
    QCoro::Task<> writeBack(Selected selected, QString result, UsageEntry entry, std::int64_t edits,
                            IndicatorStyle look, CancellationToken cancel);
    std::optional<TextRange> selectionRange(const Selected &selected) const;
    void fail(const QString &message, IndicatorStyle look, std::optional<IndicatorAction> action = std::nullopt);
    // What the indicator says when the selection could not be read, and why where that is known.
    const QString &unreadableMessage(UnreadableReason reason) const;
    void done(DoneKind kind, std::int64_t durationMs, std::int64_t edits, bool canUndo, IndicatorStyle look);

    CoordinatorDependencies deps_;
    bool isRunning_ = false;
    bool toldNothingSelected_ = false;
    std::optional<CorrectionReview> lastReview_;
    std::optional<CorrectionRun> lastRun_;
};

} // namespace ww
