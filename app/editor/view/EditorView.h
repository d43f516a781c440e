#pragma once

#include "app/editor/view/RoundedBox.h"
#include "app/textedit/ExactTextEdit.h"

namespace ww {

// The editor window's text input: a framed box that grows with its text (one empty line below
// the last) from 90 points up to a given maximum, scrolls beyond it, shows a placeholder while
// empty, draws an accent ring while it has the focus and takes the focus when it comes on screen.
class EditorView final : public RoundedBox {
    Q_OBJECT
public:
    static constexpr int minimumBoxHeight = 90;

    explicit EditorView(QWidget *parent = nullptr);

    QString text() const;
    // Replaces the text only when it differs, so the cursor stays while the user types.
    void setText(const QString &text);
    // The text shown while the field is empty, and the field's name for a screen reader.
    void setPlaceholder(const QString &placeholder, const QString &name);
    void setMaxHeight(int maxHeight);

    ExactTextEdit *editor() const { return editor_; }
    int boxHeight() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The user changed the text.
    void textEdited(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void updateLook();
    void updateHeight();

    ExactTextEdit *editor_;
    int maxHeight_ = 640;
    bool settingText_ = false;
};

} // namespace ww
