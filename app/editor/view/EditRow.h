#pragma once

#include <QLabel>
#include <QToolButton>
#include <QWidget>

namespace ww {

// One edit of the review panel: an accept/reject toggle, a few words of the original around the
// edit (faint, the edited words in bold), the removed text struck through in red and the added
// text in green; a rejected edit shows the original as kept and the suggestion
// struck through and faint.
class EditRow final : public QWidget {
    Q_OBJECT
public:
    explicit EditRow(QWidget *parent = nullptr);

    void setTexts(const QString &removed, const QString &added);
    // The original's words before and after the edit around its own words; hidden when both sides
    // are empty, as there is nothing the removed line does not already say.
    void setContext(const QString &before, const QString &edited, const QString &after);
    void setAccepted(bool accepted, const QString &toggleName);
    // What each of the two lines is, for a screen reader: removed or kept, added or not.
    void setWordNames(const QString &removedName, const QString &addedName);

    QToolButton *toggle() const { return toggle_; }
    QLabel *removedLabel() const { return removed_; }
    QLabel *addedLabel() const { return added_; }
    QLabel *contextLabel() const { return context_; }
    bool isAccepted() const { return accepted_; }

signals:
    void toggled();

protected:
    void changeEvent(QEvent *event) override;

private:
    void updateLook();

    QToolButton *toggle_;
    QLabel *context_;
    QLabel *removed_;
    QLabel *added_;
    bool accepted_ = true;
};

} // namespace ww
