#pragma once

#include "app/settings/UsageViewModel.h"

#include <QAbstractListModel>

namespace ww {

// The Usage tab's recent attempts as rows, newest first, following the view model.
class RecentActivityModel final : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        SucceededRole = Qt::UserRole + 1, // bool
        StatusRole,                       // the completed text, the failure's message, or the failed text
    };

    // The dates are written as the view model's app language writes them.
    explicit RecentActivityModel(UsageViewModel &usage, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    // Display: the attempt's date and time, " · ", its model id.
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    UsageViewModel &usage_;
    std::vector<UsageEntry> rows_;
};

} // namespace ww
