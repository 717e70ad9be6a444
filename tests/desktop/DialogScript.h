#pragma once
// Modal windows answered by a script, for the tests of dialogs and message
// boxes.

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <deque>
#include <functional>
#include <utility>

// Answers the modal windows as they come, one step each, in order; a window
// nobody expected is recorded and closed.
class DialogScript {
public:
    using Step = std::function<void(QWidget*)>;
    DialogScript() {
        poll_.setInterval(10);
        QObject::connect(&poll_, &QTimer::timeout, [this] { Look(); });
        poll_.start();
    }
    void Expect(const QString& name, Step step) { steps_.push_back({name, std::move(step)}); }
    bool Done() const { return steps_.empty() && !busy_; }
    QStringList seen;

private:
    void Look() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == last_ || busy_) return;
        last_ = modal;
        seen << modal->objectName();
        if (steps_.empty() || steps_.front().first != modal->objectName()) {
            seen.last() += " (unexpected)";
            if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
            return;
        }
        Step step = std::move(steps_.front().second);
        steps_.pop_front();
        // Outside this timer's handler: a step may open a nested loop.
        busy_ = true;
        QTimer::singleShot(0, modal, [this, step, modal] {
            busy_ = false;
            step(modal);
        });
    }
    QTimer poll_;
    QPointer<QWidget> last_;
    bool busy_ = false;
    std::deque<std::pair<QString, Step>> steps_;
};
