#pragma once
// The high-score table's two dialogs: the name asked for at a game's end,
// and the table itself. Both are modal and hold the game's ticks while open.

#include <QDialog>
#include <QString>
#include <functional>
#include <optional>

#include "core/scores/ScoreTable.h"

class QPushButton;
class QTableWidget;
class QLabel;

// The system user's name for a first default: the full name of the account
// where it has one, else its login name. Empty when none can be found.
QString SystemUserName();

// Asks for the name of a game that reached the table, `suggested` filled in
// and selected. The name as the table keeps it, or nothing when the player
// cancels; OK is possible only while the name is not empty.
std::optional<QString> AskPlayerName(QWidget* owner, const QString& suggested, std::int64_t points);

class HighScoresDialog : public QDialog {
    Q_OBJECT
public:
    // `empty` empties the table (asked for by the button, after a question)
    // and tells whether it did; the dialog then shows the table again.
    HighScoresDialog(const veltrix::ScoreTable& table, std::optional<std::size_t> marked,
                     std::function<bool()> empty, QWidget* parent = nullptr);

private:
    void ShowRows();
    void AskToEmpty();

    const veltrix::ScoreTable& table_;
    std::optional<std::size_t> marked_;
    std::function<bool()> empty_;
    QTableWidget* rows_ = nullptr;
    QLabel* none_ = nullptr;
    QPushButton* emptyButton_ = nullptr;
};
