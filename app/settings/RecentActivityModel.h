#pragma once

#include "app/settings/UsageViewModel.h"

#include <QAbstractListModel>
#include <QLocale>

namespace ww {

// The Usage tab's recent attempts as rows, newest first, following the view model.
class RecentActivityModel final : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        SucceededRole = Qt::UserRole + 1, // bool
        StatusRole,                       // the completed text, the failure's message, or the failed text
    };

    // `locale` formats the dates: the user's own, not the app language.
    explicit RecentActivityModel(UsageViewModel &usage, QLocale locale = QLocale::system(), QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    // Display: the attempt's date and time, " · ", its model id.
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    UsageViewModel &usage_;
    QLocale locale_;
    std::vector<UsageEntry> rows_;
};

} // namespace ww
