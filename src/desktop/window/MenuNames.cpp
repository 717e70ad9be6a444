#include "desktop/window/MenuNames.h"

#include <QMenu>
#include <QMenuBar>

QString WithoutAccessKeyMarks(const QString& text) {
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size()) ++i;
        shown += text[i];
    }
    return shown;
}

void NameMenus(QMenuBar& bar) {
    for (QMenu* menu : bar.findChildren<QMenu*>())
        menu->setAccessibleName(WithoutAccessKeyMarks(menu->title()));
}
