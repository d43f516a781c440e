/*
 * Presents a review's edits as flat list rows and tells attached views no more than a change
 * requires. setEdits() picks between a full reset and signals for single rows, while setStrings()
 * swaps the wording and refreshes roles built from it. data() stores nothing of its own: it works
 * out its answers on request from the edits, the original text and the strings, so a change to one
 * of these needs its signal.
 */
#include "app/editor/view/EditListModel.h"

#include "core/review/EditContext.h"

#include <algorithm>

namespace ww {

EditListModel::EditListModel(QObject *parent) : QAbstractListModel(parent) {}

void EditListModel::setEdits(const std::vector<ReviewEdit> &edits, const QString &original)
{
    // The size test must come first: std::equal reads as many elements from edits_ as `edits` has.
    // The accepted flag is left out on purpose, since a flipped flag is not a new row.
    const bool sameRows = original == original_ && edits.size() == edits_.size()
        && std::equal(edits.begin(), edits.end(), edits_.begin(), [](const ReviewEdit &a, const ReviewEdit &b) {
               return a.id == b.id && a.original == b.original && a.corrected == b.corrected;
           });
    if (!sameRows) {
        beginResetModel();
        edits_ = edits;
        original_ = original;
        endResetModel();
        return;
    }
    for (std::size_t i = 0; i < edits.size(); ++i) {
        // With five edits and only the third flipped, one signal goes out, for row 2, and a view
        // keeps its scroll position and its other rows.
        if (edits_[i].accepted == edits[i].accepted)
            continue;
        edits_[i].accepted = edits[i].accepted;
        const QModelIndex changed = index(static_cast<int>(i));
        emit dataChanged(changed, changed, {acceptedRole, toggleNameRole, removedNameRole, addedNameRole});
    }
}

void EditListModel::setStrings(const MainStrings &strings)
{
    strings_ = strings;
    // An empty list has no first or last row to name, so nothing is emitted.
    if (!edits_.empty())
        emit dataChanged(index(0), index(rowCount() - 1),
                         {originalRole, correctedRole, toggleNameRole, removedNameRole, addedNameRole});
}

int EditListModel::rowCount(const QModelIndex &parent) const
{
    // Rows have no children, so a valid parent has 0 rows.
    return parent.isValid() ? 0 : static_cast<int>(edits_.size());
}

QVariant EditListModel::data(const QModelIndex &index, int role) const
{
    // Guards the vector access below: an invalid, out-of-range or foreign index gets an empty
    // answer.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ReviewEdit &edit = edits_[static_cast<std::size_t>(index.row())];
    const int number = index.row() + 1;
    const QString emptyMark = strings_ ? strings_->emptyEdit : QStringLiteral("\u2205");
    const QString removed = edit.original.isEmpty() ? emptyMark : edit.original;
    const QString added = edit.corrected.isEmpty() ? emptyMark : edit.corrected;
    switch (role) {
    case idRole: return edit.id;
    case Qt::DisplayRole:
    case originalRole: return removed;
    case correctedRole: return added;
    case acceptedRole: return edit.accepted;
    case numberRole: return number;
    case contextRole: {
        const EditContext context = editContext(original_, edit);
        return QStringList{context.before, context.after};
    }
    case toggleNameRole:
        if (!strings_)
            return {};
        return edit.accepted ? strings_->rejectEdit(removed, added) : strings_->acceptEdit(removed, added);
    case removedNameRole: return strings_ ? strings_->removedWords(removed, edit.accepted) : QVariant();
    case addedNameRole: return strings_ ? strings_->addedWords(added, edit.accepted) : QVariant();
    default: return {};
    }
}

QHash<int, QByteArray> EditListModel::roleNames() const
{
    // Starting from the base names keeps Qt's own, such as "display".
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(idRole, "id");
    names.insert(originalRole, "original");
    names.insert(correctedRole, "corrected");
    names.insert(acceptedRole, "accepted");
    names.insert(numberRole, "number");
    names.insert(toggleNameRole, "toggleName");
    names.insert(contextRole, "context");
    names.insert(removedNameRole, "removedName");
    names.insert(addedNameRole, "addedName");
    return names;
}

} // namespace ww
