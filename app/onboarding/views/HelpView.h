#pragma once

#include "app/onboarding/HelpModel.h"
#include "app/onboarding/views/Look.h"

#include <QWidget>

#include <functional>

class QLabel;
class QLayout;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace ww {

// The help window's page: seven sections in a scrolling column and a footer with the Got-it button.
// Rebuilt from the model whenever its texts or the shortcut change. Down and Up read the page text by
// text with the focus; Page Up, Page Down, Home and End scroll it.
class HelpView final : public QWidget {
    Q_OBJECT

public:
    HelpView(HelpModel *model, std::function<void()> onClose, QWidget *parent = nullptr);

    HelpModel *model() const { return model_; }
    QScrollArea *scrollArea() const { return scroll_; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuild();
    QWidget *page();
    QLabel *readable(QLabel *label);
    bool scrollsThePage(const QKeyEvent &event);
    void readOn(int step);
    bool inView(const QWidget *stop) const;

    QWidget *section(const QString &title, const QString &symbol, const std::vector<QWidget *> &content);
    QWidget *numberedSteps(const QStringList &texts);
    QWidget *bullets(const QStringList &texts);
    QWidget *callout(const QString &symbol, const QString &title, const QString &text, look::Tint tint);
    QWidget *troubleEntry(const QString &title, const QString &text);
    QWidget *modelList(const QString &title, const std::vector<ModelInfo> &models);
    QWidget *shortcutRow(const QString &label, const QString &keys);
    QWidget *providerRow(Provider provider);
    QWidget *text(const QString &text, bool secondary = false, look::TextStyle style = look::TextStyle::body);
    QWidget *markedList(const QStringList &marks, const QStringList &texts);

    QWidget *apiKeySection();
    QWidget *useSection();
    QWidget *stylesSection();
    QWidget *modelsSection();
    QWidget *settingsSection();
    QWidget *shortcutsSection();
    QWidget *troubleshootingSection();

    HelpModel *model_;
    std::function<void()> onClose_;
    QScrollArea *scroll_ = nullptr;
    QPushButton *gotIt_ = nullptr;
    // Every text and link of the page in reading order: Down and Up move the focus along them, so a
    // screen reader reads the page, and Tab goes from link to link.
    QList<QWidget *> readingStops_;
    QString shownShortcut_;
};

// The names of the catalogue's models of one provider, in catalogue order, joined with ", ".
QString modelNames(Provider provider);

} // namespace ww
