#pragma once

#include "app/editor/view/EditListModel.h"
#include "app/editor/view/RoundedBox.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <vector>

namespace ww {

class EditRow;
class MainViewModel;

// The review of the last correction: a header with the accepted count and the run's facts, accept
// and reject all, copy, replace and restore, and a list of the edits up to 260 points tall; a
// small green notice instead when the correction changed nothing. Every action goes through the model.
class ReviewPanel final : public QWidget {
    Q_OBJECT
public:
    static constexpr int maxListHeight = 260;

    explicit ReviewPanel(MainViewModel *model, QWidget *parent = nullptr);

    EditListModel *edits() const { return edits_; }
    QLabel *caption() const { return caption_; }
    QLabel *title() const { return title_; }
    QLabel *meta() const { return meta_; }
    QPushButton *copyButton() const { return copy_; }
    QScrollArea *list() const { return list_; }
    RoundedBox *noChangesNotice() const { return notice_; }
    RoundedBox *panel() const { return panel_; }
    // The rows made so far: those below the list's first screen follow at the next turns.
    const std::vector<EditRow *> &rows() const { return rows_; }
    // The panel's buttons in reading order; the rows follow them.
    QList<QWidget *> buttons() const { return {acceptAll_, rejectAll_, copy_, replace_, restore_}; }

signals:
    // Replace Text or Restore Original put the text back in the field and closed the review.
    void textBackInField();

protected:
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    template <typename Action>
    void onClick(QPushButton *button, Action action);
    void showReview();
    void applyStrings();
    void updateHeader();
    void updateCopyButton();
    void rebuildRows();
    void addRows();
    EditRow *makeRow(int i);
    int listWidth() const;
    void updateRows(const QModelIndex &first, const QModelIndex &last);
    void fitListHeight();
    void updateLook();

    QPointer<MainViewModel> model_;
    EditListModel *edits_;

    RoundedBox *notice_;
    QLabel *noticeTitle_;
    QLabel *noticeBody_;

    RoundedBox *panel_;
    QLabel *caption_;
    QLabel *title_;
    QLabel *meta_;
    QPushButton *acceptAll_;
    QPushButton *rejectAll_;
    QPushButton *copy_;
    QPushButton *replace_;
    QPushButton *restore_;
    QScrollArea *list_;
    QWidget *listContent_;
    QVBoxLayout *listLayout_;
    std::vector<EditRow *> rows_;
    std::vector<QWidget *> dividers_;
    QTimer moreRows_;
};

} // namespace ww
