#pragma once

#include "app/settings/ProvidersViewModel.h"

#include <QTimer>
#include <QWidget>

#include <chrono>
#include <map>

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ww {

class LinkLabel;

// A masked key field with a Test button, a status line and a key link per key-based provider, the
// local model server's address, the on-device switch (or why it cannot be used), and Save and Revert,
// which take the address as they take the keys. While the tab shows, the server is asked again every
// serverCheckInterval, so a server that starts or stops is seen. A view of its model only.
class ProvidersTab final : public QWidget {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds serverCheckInterval{3000};

    explicit ProvidersTab(ProvidersViewModel &model, QWidget *parent = nullptr);

    QLineEdit *keyField(Provider provider) const { return rows_.at(provider).field; }
    QPushButton *testButton(Provider provider) const { return rows_.at(provider).test; }
    // The status text; its row is hidden while there is no status to show.
    QLabel *statusLine(Provider provider) const { return rows_.at(provider).status; }
    bool statusShown(Provider provider) const { return !rows_.at(provider).statusRow->isHidden(); }
    QPushButton *saveButton() const { return save_; }
    QPushButton *revertButton() const { return revert_; }
    QLabel *footerMessage() const { return message_; }
    QLineEdit *localModelAddressField() const { return addressField_; }
    // Below a typed address that is not the stored one: that it cannot be used, or that Save uses it.
    QLabel *addressNote() const { return addressNote_; }
    QCheckBox *onDeviceToggle() const { return onDeviceToggle_; }
    // Says the text stays on this computer: never beside the note that it does not.
    QLabel *onDeviceHint() const { return onDeviceHint_; }
    // Why the model on this computer cannot be used, when it cannot.
    QLabel *onDeviceReason() const { return onDeviceReason_; }
    // Said beside an address that is not on this computer.
    QLabel *notLoopbackNote() const { return notLoopback_; }
    QComboBox *localModelPicker() const { return modelPicker_; }

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    struct Row {
        QGroupBox *section;
        QLineEdit *field;
        QPushButton *test;
        QWidget *statusRow;
        QLabel *statusIcon;
        QLabel *status;
        QLabel *hint;
        LinkLabel *link;
    };

    void buildRow(Provider provider, QWidget *parent, QBoxLayout *column);
    void showDrafts();
    void showStatuses();
    void showFooter();
    void showOnDevice();
    void showLocalModels();
    void showAddressNote();
    void applyStrings();
    void saveIfChanged();

    ProvidersViewModel &model_;
    std::map<Provider, Row> rows_;
    QGroupBox *onDeviceSection_;
    QCheckBox *onDeviceToggle_;
    QLabel *onDeviceHint_;
    QLabel *onDeviceReason_;
    QLabel *addressLabel_;
    QLineEdit *addressField_;
    QLabel *addressNote_;
    QLabel *notLoopback_;
    QLabel *modelLabel_;
    QComboBox *modelPicker_;
    QLabel *message_;
    QPushButton *revert_;
    QPushButton *save_;
    QTimer serverCheck_;
};

} // namespace ww
