/*
 * Names every menu that can be reached from a menu bar, submenus included, for screen readers.
 * Each name is the menu's title with its access-key marks taken out.
 */
#include "desktop/window/MenuNames.h"

#include <QMenu>
#include <QMenuBar>

QString WithoutAccessKeyMarks(const QString& text) {
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A '&' at the very end has no key after it, so it is kept as it is.
        if (text[i] == QLatin1Char('&') && i + 1 < text.size()) ++i;
        shown += text[i];
    }
    return shown;
}

namespace {

void NameMenusOf(const QList<QAction*>& items) {
    for (QAction* item : items) {
        if (QMenu* menu = item->menu()) {
            menu->setAccessibleName(WithoutAccessKeyMarks(menu->title()));
            NameMenusOf(menu->actions());
        }
    }
}

} // namespace

void NameMenus(QMenuBar& bar) {
    NameMenusOf(bar.actions());
}
