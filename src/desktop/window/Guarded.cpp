/*
 * Runs a body so that no exception escapes: any thrown error is shown in a modal error box, and
 * the call still returns normally.
 */
#include "desktop/window/Guarded.h"

#include <QApplication>
#include <QMessageBox>
#include <exception>

#include "core/game/ErrorText.h"

void ShowErrorBox(QWidget* owner, const QString& message) {
    const QString text = QString::fromStdString(veltrix::ErrorBoxText(message.toStdString()));
    QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), text, QMessageBox::Ok, owner);
    box.setObjectName("ErrorBox");
    box.exec();
}

void Guarded(QWidget* owner, const std::function<void()>& body) noexcept {
    try {
        // The outer try catches a failure of the error box itself, so nothing escapes a noexcept
        // function, which would end the program.
        try {
            body();
        } catch (const std::exception& error) {
            ShowErrorBox(owner, QString::fromUtf8(error.what()));
        } catch (...) {
            ShowErrorBox(owner, QCoreApplication::translate("ErrorBox", "Unknown error"));
        }
    } catch (...) {
        // The box itself failed (out of memory): nothing left to tell the player with.
    }
}
