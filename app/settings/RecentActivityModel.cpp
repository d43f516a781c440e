#include "app/settings/RecentActivityModel.h"

#include "app/services/localization/Conventions.h"
#include "core/correction/Models.h"

#include <QDateTime>

namespace ww {

RecentActivityModel::RecentActivityModel(UsageViewModel &usage, QObject *parent)
    : QAbstractListModel(parent), usage_(usage), rows_(usage.recent())
{
    auto follow = [this] {
        beginResetModel();
        rows_ = usage_.recent();
        endResetModel();
    };
    connect(&usage_, &UsageViewModel::recentChanged, this, follow);
    // The dates and the texts of failed and completed rows are the model's, in the app language.
    connect(&usage_, &UsageViewModel::stringsChanged, this, follow);
}

int RecentActivityModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

QVariant RecentActivityModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const UsageEntry &entry = rows_[std::size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole: {
        const QDateTime when = QDateTime::fromMSecsSinceEpoch(qint64(entry.timestamp));
        // The model by its name, as the pickers show it; an id the catalog does not know as it is.
        const std::optional<ModelInfo> model = Models::model(entry.model);
        return conventions::dateTime(usage_.strings().localizer(), when) + QStringLiteral(" · ")
               + (model ? usage_.strings().modelName(*model) : entry.model);
    }
    case SucceededRole:
        return entry.success;
    case StatusRole:
        if (entry.success)
            return usage_.strings().completed;
        return entry.error.value_or(usage_.strings().failed);
    default:
        return {};
    }
}

QHash<int, QByteArray> RecentActivityModel::roleNames() const
{
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(SucceededRole, "succeeded");
    names.insert(StatusRole, "status");
    return names;
}

} // namespace ww
