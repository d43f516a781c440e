#pragma once

#include "core/review/Review.h"

#include <QString>
#include <QStringView>

namespace ww {

// The words around one edit, as its row in the review shows them: up to `words` words of the
// original on each side, never past a line break. Each side is the original's own characters,
// with "…" where its line goes on beyond them.
struct EditContext {
    QString before;
    QString after;

    friend bool operator==(const EditContext &, const EditContext &) = default;
};

EditContext editContext(QStringView original, const ReviewEdit &edit, int words = 3);

} // namespace ww
