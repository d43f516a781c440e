#pragma once

#include "app/editor/MainStrings.h"
#include "core/review/Review.h"

#include <QAbstractListModel>

#include <vector>

namespace ww {

// The edits of a review as list rows. A review with the same edits (only flags changed) updates
// the rows in place; any other review resets the list.
class EditListModel final : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        idRole = Qt::UserRole + 1,
        originalRole, // the removed text, or the empty-edit mark
        correctedRole, // the added text, or the empty-edit mark
        acceptedRole,
        numberRole, // counted from 1
        toggleNameRole, // what a press of the row's toggle does
        contextRole, // the original's words before and after the edit (QStringList of two)
        removedNameRole, // the removed line's words, said as removed or, once rejected, kept
        addedNameRole, // the added line's words, said as added or, once rejected, not added
    };

    explicit EditListModel(QObject *parent = nullptr);

    // `original`: the text the edits' offsets point into.
    void setEdits(const std::vector<ReviewEdit> &edits, const QString &original = {});
    void setStrings(const MainStrings &strings);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    std::vector<ReviewEdit> edits_;
    QString original_;
    std::optional<MainStrings> strings_;
};

} // namespace ww
