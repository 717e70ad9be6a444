/*
 * Builds the score dialogs and the default player name. Every name goes through NameForTable, both
 * to decide whether OK may be pressed and for the name returned, so a name that reduces to nothing
 * is never accepted; a validator caps the length in code points. HighScoresDialog fills a
 * five-column table from a ScoreTable it holds by reference and fills it again after the empty
 * callback runs.
 */
#include "desktop/scores/ScoreDialogs.h"
#include "desktop/devices/HeldTicks.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValidator>

#include "desktop/system/AccountNames.h"

namespace {

QString ForTable(const QString& typed) {
    // An empty result marks a name the table cannot keep, such as one of blanks only.
    return QString::fromStdString(veltrix::NameForTable(typed.toStdString()));
}

// The name's limit in characters, as the table counts them: a character
// outside the Basic Multilingual Plane (an emoji) is one, not two.
class NameLengthValidator final : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        // toUcs4 counts code points: two letters and one emoji count 3 here, though the QString
        // holds 4 units. An edit that would pass the limit is refused outright.
        return static_cast<std::size_t>(input.toUcs4().size()) > veltrix::NameLimit ? Invalid : Acceptable;
    }
};

} // namespace

QString SystemUserName() {
    // The first account name that survives NameForTable wins, so the order of AccountNames sets
    // the preference.
    for (const QString& account : AccountNames()) {
        if (!ForTable(account).isEmpty()) return ForTable(account);
    }
    // Then the login variables, in this order.
    for (const char* variable : {"USER", "LOGNAME", "USERNAME"}) {
        const QString name = ForTable(qEnvironmentVariable(variable));
        if (!name.isEmpty()) return name;
    }
    return {};
}

std::optional<QString> AskPlayerName(QWidget* owner, const QString& suggested, std::int64_t points) {
    QDialog dialog(owner);
    dialog.setObjectName(QStringLiteral("ScoreNameDialog"));
    // Marks the dialog as one that holds the game's ticks while it is open.
    dialog.setProperty(HoldsTicksProperty, true);
    dialog.setWindowTitle(QCoreApplication::translate("ScoreNameDialog", "高分榜"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* text = new QLabel(
        QCoreApplication::translate("ScoreNameDialog", "本局得分 %1，进入了高分榜！\n请输入你的名字：").arg(points),
        &dialog);
    layout->addWidget(text);
    auto* edit = new QLineEdit(&dialog);
    edit->setObjectName(QStringLiteral("nameEdit"));
    edit->setValidator(new NameLengthValidator(edit));
    edit->setText(suggested);
    edit->selectAll();
    // The question above is long and holds the score; a screen reader names
    // the box by what goes in it and relates it to the question.
    edit->setAccessibleName(QCoreApplication::translate("ScoreNameDialog", "你的名字"));
    text->setBuddy(edit);
    layout->addWidget(edit);
    // Said only when blanks are all there is: an empty field speaks for itself.
    auto* problem = new QLabel(QCoreApplication::translate("ScoreNameDialog", "名字不能只有空格。"), &dialog);
    problem->setObjectName(QStringLiteral("nameProblem"));
    layout->addWidget(problem);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    layout->addWidget(buttons);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    // OK is enabled only when the cleaned name is not empty. The blanks note shows only when there
    // is text that cleans to nothing: "   " shows it, "" does not.
    const auto follow = [edit, ok, problem] {
        const bool usable = !ForTable(edit->text()).isEmpty();
        ok->setEnabled(usable);
        const bool blanks = !usable && !edit->text().isEmpty();
        problem->setVisible(blanks);
        // Said where the typing goes too: a label that appears is not announced.
        edit->setAccessibleDescription(blanks ? problem->text() : QString());
    };
    QObject::connect(edit, &QLineEdit::textChanged, &dialog, follow);
    // Run once so the starting state fits the suggestion: an empty suggestion opens with OK
    // disabled.
    follow();
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    edit->setMinimumWidth(260);
    // Below the middle of the field, where it leaves "GAME OVER!" in sight.
    if (owner && owner->isVisible()) {
        dialog.adjustSize();
        const QRect field = owner->geometry();
        // Centred across the owner and on its three-quarter line. An owner 100 from the top and
        // 400 high, with a dialog 120 high, puts the dialog's top at 100 + 300 − 60 = 340.
        dialog.move(field.center().x() - dialog.width() / 2,
                    field.top() + field.height() * 3 / 4 - dialog.height() / 2);
    }
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QString name = ForTable(edit->text());
    // Cleaned again for the result, so the caller gets the table's form of what was typed.
    if (name.isEmpty()) return std::nullopt;
    return name;
}

HighScoresDialog::HighScoresDialog(const veltrix::ScoreTable& table, std::optional<std::size_t> marked,
                                   std::function<bool()> empty, QWidget* parent)
    : QDialog(parent), table_(table), marked_(marked), empty_(std::move(empty)) {
    setObjectName(QStringLiteral("HighScoresDialog"));
    setProperty(HoldsTicksProperty, true);
    setWindowTitle(tr("高分榜"));
    auto* layout = new QVBoxLayout(this);

    rows_ = new QTableWidget(0, 5, this);
    rows_->setObjectName(QStringLiteral("scoresTable"));
    rows_->setHorizontalHeaderLabels({tr("名次"), tr("名字"), tr("得分"), tr("关"), tr("日期")});
    rows_->verticalHeader()->hide();
    rows_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    rows_->setSelectionMode(QAbstractItemView::NoSelection);
    // Focusable, so that a screen reader can be walked through it row by
    // row with the arrow keys; Enter still reaches the default button.
    rows_->setFocusPolicy(Qt::StrongFocus);
    rows_->setSelectionBehavior(QAbstractItemView::SelectRows);
    rows_->setAccessibleName(tr("高分榜"));
    rows_->setShowGrid(false);
    rows_->setAlternatingRowColors(true);
    rows_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rows_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QHeaderView* header = rows_->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The name column takes the spare width; the rest fit their contents.
    header->setSectionResizeMode(1, QHeaderView::Stretch);
    header->setHighlightSections(false);
    layout->addWidget(rows_);

    none_ = new QLabel(tr("还没有成绩。"), this);
    none_->setAlignment(Qt::AlignCenter);
    layout->addWidget(none_);

    auto* buttons = new QDialogButtonBox(this);
    emptyButton_ = buttons->addButton(tr("清空"), QDialogButtonBox::ResetRole);
    emptyButton_->setObjectName(QStringLiteral("emptyButton"));
    // Not an auto default, so Enter in the table reaches Close and never the empty button.
    emptyButton_->setAutoDefault(false);
    QPushButton* close = buttons->addButton(tr("关闭"), QDialogButtonBox::AcceptRole);
    close->setObjectName(QStringLiteral("closeButton"));
    close->setDefault(true);
    layout->addWidget(buttons);
    connect(emptyButton_, &QPushButton::clicked, this, &HighScoresDialog::AskToEmpty);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    // Room for all ten rows without scrolling.
    const int rowHeight = rows_->verticalHeader()->defaultSectionSize();
    // Header, every row, and the frame on both sides: a 30-pixel header, ten 30-pixel rows and a
    // 1-pixel frame make 332.
    rows_->setMinimumHeight(header->sizeHint().height() + rowHeight * static_cast<int>(veltrix::TableRows) +
                            2 * rows_->frameWidth());
    setMinimumWidth(440);
    ShowRows();
}

void HighScoresDialog::ShowRows() {
    // Rows are rebuilt from scratch, so a shorter table drops its extra rows.
    rows_->setRowCount(static_cast<int>(table_.Rows.size()));
    for (std::size_t i = 0; i < table_.Rows.size(); ++i) {
        const veltrix::ScoreRow& row = table_.Rows[i];
        const QString cells[] = {QString::number(i + 1), QString::fromStdString(row.Name),
                                 QString::number(row.Points), QString::number(row.Level),
                                 QString::fromStdString(row.Date)};
        for (int column = 0; column < 5; ++column) {
            auto* item = new QTableWidgetItem(cells[column]);
            item->setTextAlignment(column == 1 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
            // False when nothing is marked; otherwise only the row at that index is highlighted.
            if (marked_ == i) {
                QFont bold = item->font();
                bold.setBold(true);
                item->setFont(bold);
                item->setBackground(QColor(255, 226, 140));
                item->setForeground(Qt::black);
            }
            rows_->setItem(static_cast<int>(i), column, item);
        }
    }
    // The reader starts on the game just entered.
    if (marked_ && *marked_ < table_.Rows.size()) rows_->setCurrentCell(static_cast<int>(*marked_), 0);
    none_->setVisible(table_.Rows.empty());
    // An empty table shows the note instead and cannot be emptied again.
    emptyButton_->setEnabled(!table_.Rows.empty());
}

void HighScoresDialog::AskToEmpty() {
    QMessageBox question(QMessageBox::Question, tr("高分榜"), tr("确定要清空高分榜吗？所有成绩都将删除。"),
                         QMessageBox::Yes | QMessageBox::No, this);
    question.setObjectName(QStringLiteral("EmptyQuestion"));
    // No is the default, so a stray Enter keeps the table.
    question.setDefaultButton(QMessageBox::No);
    if (question.exec() != QMessageBox::Yes) return;
    if (!empty_) return;
    // Shown again either way: the attempt read the file as it is now.
    if (empty_()) marked_.reset();
    ShowRows();
}
