#pragma once
// The Controls dialog: the five actions with their keys, by what the layout
// in use prints on them. The player picks an action and presses a key to
// add it, removes a key, or brings back the defaults; a key of another
// action moves, and a key the program needs for itself is refused, the
// dialog saying so. Modal, and it holds the game's ticks while open.

#include <QDialog>

#include "core/controls/KeyChoice.h"

class QKeyEvent;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class ControlsDialog : public QDialog {
    Q_OBJECT
public:
    explicit ControlsDialog(const veltrix::KeyChoice& keys, QWidget* parent = nullptr);

    // The keys as the dialog holds them now.
    const veltrix::KeyChoice& Keys() const { return keys_; }
    // Whether the next key pressed is taken for the selected action.
    bool Listening() const { return listening_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowKeys();
    void Listen();
    void StopListening();
    void KeyChosen(const QKeyEvent& event);
    void RemoveSelected();
    void RestoreDefaults();
    void SelectionChanged();
    // The action of the selected row, or of the selected key's row.
    bool SelectedAction(veltrix::KeyAction* action) const;
    void Select(veltrix::KeyAction action, const veltrix::KeyEntry* entry);

    veltrix::KeyChoice keys_;
    bool listening_ = false;
    QTreeWidget* tree_ = nullptr;
    QPushButton* addButton_ = nullptr;
    QPushButton* removeButton_ = nullptr;
    QLabel* message_ = nullptr;
};
