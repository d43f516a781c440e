#pragma once

#include "app/hotkey/accessibility/TextFieldInspector.h"
#include "app/hotkey/selection/SelectionReplacing.h"
#include "app/ports/AXTextField.h"
#include "app/ports/TargetApp.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

namespace ww {

enum class UndoOutcome {
    restored,
    unavailable, // nothing to undo, or the corrected text is no longer where it was written
    failed, // tried and did not succeed; it cannot be tried again
};

// Puts the user's original text back over the last correction written into another application.
class CorrectionUndo {
public:
    // What was replaced and where: `range` is where `corrected` now stands in the field, in the
    // field's UTF-16 units, where an embedded object is one unit and `corrected` holds its words.
    // `originalHtml`: the original as the field gave it as HTML, put back with it.
    struct Context {
        TargetApp app;
        QString original;
        QString corrected;
        TextRange range;
        std::optional<QByteArray> originalHtml = std::nullopt;
    };

    CorrectionUndo(std::shared_ptr<TextFieldInspector> inspector, std::shared_ptr<FrontmostAppProvider> frontmost,
                   std::shared_ptr<SelectionReplacing> replacer);

    // What the next undo puts back: remembered after an applied write-back (a newer one replaces
    // it), forgotten when a request starts or the indicator is dismissed, taken by the undo.
    void remember(Context replaced) { context_ = std::move(replaced); }
    // Remembers a correction written over a selection whose units were not its text's (it held
    // objects, each one unit in the field and its words in the text) once the field shows it: under
    // the selection the in-place write leaves over it, else over the units from `location` whose
    // words are the corrected text (a paste writes plain words, or its HTML brings links and
    // images back as objects). False, with nothing remembered, when it is not there.
    bool rememberWhereShown(TargetApp app, QString original, QString corrected, qsizetype location,
                            std::optional<QByteArray> originalHtml = std::nullopt);
    void forget() { context_.reset(); }
    const std::optional<Context> &context() const { return context_; }

    bool checkAvailability() const;
    QCoro::Task<UndoOutcome> undo();

private:
    TextRange rangeOfWords(TextRange range, const QString &corrected, std::int32_t pid) const;
    static QCoro::Task<UndoOutcome> writeOverSelection(std::shared_ptr<TextFieldInspector> inspector,
                                                       std::shared_ptr<SelectionReplacing> replacer, Context context);
    static QCoro::Task<UndoOutcome> writeOriginalBack(std::shared_ptr<SelectionReplacing> replacer, Context context);

    std::shared_ptr<TextFieldInspector> inspector_;
    std::shared_ptr<FrontmostAppProvider> frontmost_;
    std::shared_ptr<SelectionReplacing> replacer_;
    std::optional<Context> context_;
};

} // namespace ww
