/*
 * Gives set-aside files a local-time stamp and shows the player modal warning boxes titled with
 * the program's name, which tests find by object name.
 */
#include "desktop/files/PlayerFileNotices.h"

#include <QApplication>
#include <QDateTime>
#include <QMessageBox>

std::string SetAsideStamp() {
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")).toStdString();
}

void WarnPlayer(QWidget* owner, const char* name, const QString& text) {
    QMessageBox box(QMessageBox::Warning, QApplication::applicationName(), text, QMessageBox::Ok, owner);
    box.setObjectName(QString::fromLatin1(name));
    box.exec();
}
