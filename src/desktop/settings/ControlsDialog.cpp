/*
 * Edits a KeyChoice shown as a tree: a row per action, in KeyActions order, each with a child row
 * per bound key. Add starts listening, and an event filter on the whole application takes the next
 * key press inside this dialog as the answer. That key is checked with RefusalOf and then
 * assigned, perhaps moved from another action. Each change rebuilds the tree, reselects the
 * affected row and reports on the message line.
 */
#include "desktop/settings/ControlsDialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "desktop/devices/HeldTicks.h"
#include "desktop/devices/KeyNames.h"
#include "desktop/devices/KeyPlaces.h"

namespace {

// Each row carries its action, and a key's row its entry's place in the list.
constexpr int ActionRole = Qt::UserRole;
// A key row's index into its action's Keys list. It is valid only until the next change, which is
// why every change rebuilds the tree.
constexpr int EntryRole = Qt::UserRole + 1;

} // namespace

ControlsDialog::ControlsDialog(const veltrix::KeyChoice& keys, QWidget* parent) : QDialog(parent), keys_(keys) {
    setObjectName(QStringLiteral("ControlsDialog"));
    setProperty(HoldsTicksProperty, true);
    setWindowTitle(tr("按键设置"));
    auto* layout = new QVBoxLayout(this);

    auto* hint = new QLabel(tr("选中一个动作，按“添加按键”，再按下要给它的键。"), this);
    hint->setWordWrap(true);
    layout->addWidget(hint);

    tree_ = new QTreeWidget(this);
    tree_->setObjectName(QStringLiteral("keysTree"));
    tree_->setColumnCount(1);
    tree_->header()->hide();
    // Room for every row of the defaults without scrolling.
    tree_->setMinimumSize(320, 400);
    layout->addWidget(tree_);

    auto* row = new QHBoxLayout;
    addButton_ = new QPushButton(tr("添加按键(&A)"), this);
    addButton_->setObjectName(QStringLiteral("addButton"));
    removeButton_ = new QPushButton(tr("删除按键(&R)"), this);
    removeButton_->setObjectName(QStringLiteral("removeButton"));
    auto* defaultsButton = new QPushButton(tr("恢复默认(&D)"), this);
    defaultsButton->setObjectName(QStringLiteral("defaultsButton"));
    for (QPushButton* button : {addButton_, removeButton_, defaultsButton}) {
        button->setAutoDefault(false);
        row->addWidget(button);
    }
    layout->addLayout(row);

    message_ = new QLabel(this);
    message_->setObjectName(QStringLiteral("messageLabel"));
    message_->setWordWrap(true);
    layout->addWidget(message_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("buttons"));
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(addButton_, &QPushButton::clicked, this, &ControlsDialog::Listen);
    connect(removeButton_, &QPushButton::clicked, this, &ControlsDialog::RemoveSelected);
    connect(defaultsButton, &QPushButton::clicked, this, &ControlsDialog::RestoreDefaults);
    connect(tree_, &QTreeWidget::itemSelectionChanged, this, &ControlsDialog::SelectionChanged);

    ShowKeys();
    // Starts with the Left action's row current, so Add works at once.
    Select(veltrix::KeyAction::Left, nullptr);
    // Every key press of the application passes here first while listening,
    // so Tab, Enter, Space and the arrows reach no button or list.
    qApp->installEventFilter(this);
}

void ControlsDialog::ShowKeys() {
    tree_->clear();
    for (veltrix::KeyAction action : veltrix::KeyActions) {
        // Select finds an action's row by its enum value as a top-level index, so this loop's
        // order must match those values.
        auto* actionRow = new QTreeWidgetItem(tree_, {ActionName(action)});
        actionRow->setData(0, ActionRole, static_cast<int>(action));
        const auto& entries = keys_.Keys(action);
        for (int index = 0; index < static_cast<int>(entries.size()); ++index) {
            auto* keyRow = new QTreeWidgetItem(actionRow, {KeyEntryName(entries[index])});
            keyRow->setData(0, ActionRole, static_cast<int>(action));
            keyRow->setData(0, EntryRole, index);
        }
    }
    tree_->expandAll();
}

// Key rows carry their action too, so either kind of row answers. With no current row it returns
// false and leaves *action alone.
bool ControlsDialog::SelectedAction(veltrix::KeyAction* action) const {
    const QTreeWidgetItem* item = tree_->currentItem();
    if (!item) return false;
    *action = static_cast<veltrix::KeyAction>(item->data(0, ActionRole).toInt());
    return true;
}

void ControlsDialog::Select(veltrix::KeyAction action, const veltrix::KeyEntry* entry) {
    QTreeWidgetItem* actionRow = tree_->topLevelItem(static_cast<int>(action));
    QTreeWidgetItem* chosen = actionRow;
    if (entry) {
        const auto& entries = keys_.Keys(action);
        // Matching by value; with no match, the action's own row stays chosen.
        for (int index = 0; index < static_cast<int>(entries.size()); ++index)
            if (entries[index] == *entry) chosen = actionRow->child(index);
    }
    tree_->setCurrentItem(chosen);
}

void ControlsDialog::SelectionChanged() {
    const QTreeWidgetItem* item = tree_->currentItem();
    // Only key rows, which have a parent, can be removed; any row can take a new key.
    removeButton_->setEnabled(item && item->parent());
    addButton_->setEnabled(item != nullptr);
}

void ControlsDialog::Listen() {
    veltrix::KeyAction action;
    if (!SelectedAction(&action)) return;
    listening_ = true;
    // Disabled while listening; StopListening restores it through SelectionChanged.
    addButton_->setEnabled(false);
    message_->setText(tr("请按下要给“%1”的键……").arg(ActionName(action)));
}

void ControlsDialog::StopListening() {
    listening_ = false;
    SelectionChanged();
}

bool ControlsDialog::eventFilter(QObject* watched, QEvent* event) {
    // Events pass untouched unless the dialog is listening and they are aimed at a widget in this
    // dialog's window, so other windows keep their keys.
    if (!listening_ || !watched->isWidgetType() || static_cast<QWidget*>(watched)->window() != this)
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // The key is the player's answer, not the access key of a button.
        event->accept();
        return true;
    case QEvent::KeyPress: {
        const auto& key = static_cast<QKeyEvent&>(*event);
        // Auto-repeats are swallowed without an answer, so a key held down gives just one.
        if (!key.isAutoRepeat()) KeyChosen(key);
        return true;
    }
    case QEvent::KeyRelease:
        // Releases are swallowed too, so the pressed key's release does nothing in the dialog.
        return true;
    default:
        return QDialog::eventFilter(watched, event);
    }
}

void ControlsDialog::KeyChosen(const QKeyEvent& event) {
    veltrix::KeyAction action;
    if (!SelectedAction(&action)) return;
    // Listening ends even when the key is then refused; the player presses Add again.
    StopListening();
    const std::string place = KeyPlaceOf(event);
    const veltrix::Refusal refusal = veltrix::RefusalOf(place, event.modifiers().testFlag(Qt::AltModifier));
    if (refusal != veltrix::Refusal::None) {
        // A key with no place is named by its text; with no text either, the message gives only
        // the reason.
        const QString name = place.empty() ? event.text() : KeyName(place);
        message_->setText(name.isEmpty() ? RefusalText(refusal)
                                         : tr("“%1”不能选用：%2").arg(name, RefusalText(refusal)));
        return;
    }
    // Assign may take the key from another action, which `moved.from` names.
    const veltrix::KeyChoice::Moved moved = keys_.Assign(action, place);
    ShowKeys();
    const veltrix::KeyEntry entry = veltrix::KeyEntry::AtPlace(place);
    Select(action, &entry);
    if (moved.moved)
        message_->setText(tr("“%1”已从“%2”移到“%3”。").arg(KeyName(place), ActionName(moved.from), ActionName(action)));
    else
        message_->setText(tr("“%1”用于“%2”。").arg(KeyName(place), ActionName(action)));
}

void ControlsDialog::RemoveSelected() {
    const QTreeWidgetItem* item = tree_->currentItem();
    if (!item || !item->parent()) return;
    const auto action = static_cast<veltrix::KeyAction>(item->data(0, ActionRole).toInt());
    // The entry is copied before removal, since the message names it afterwards.
    const veltrix::KeyEntry entry = keys_.Keys(action).at(item->data(0, EntryRole).toInt());
    keys_.Remove(action, entry);
    ShowKeys();
    Select(action, nullptr);
    message_->setText(tr("“%1”不再用于“%2”。").arg(KeyEntryName(entry), ActionName(action)));
}

void ControlsDialog::RestoreDefaults() {
    // Every action's keys are replaced, and Left is selected again.
    keys_ = veltrix::KeyChoice::Defaults();
    ShowKeys();
    Select(veltrix::KeyAction::Left, nullptr);
    message_->setText(tr("已恢复默认按键。"));
}
