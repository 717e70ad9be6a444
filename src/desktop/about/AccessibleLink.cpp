/*
 * Registers a factory with Qt's accessibility so that a LinkLabel is exposed through LinkInterface
 * instead of as plain text. The factory answers only for the LinkLabel class name and returns null
 * otherwise, leaving every other widget to Qt. The interface queries the label each time for its
 * text, visited flag and Open().
 */
#include "desktop/about/AccessibleLink.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include "desktop/about/LinkLabel.h"

namespace {

// Qt would take the label for plain text: no link role, nothing to press.
class LinkInterface final : public QAccessibleWidget {
public:
    explicit LinkInterface(LinkLabel* link) : QAccessibleWidget(link, QAccessible::Link) {}

    QString text(QAccessible::Text t) const override {
        // An accessible name set on the label wins; only without one does the visible text name
        // the link.
        if (t == QAccessible::Name && Link()->accessibleName().isEmpty()) return Link()->text();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.linked = true;
        s.traversed = Link()->Visited();
        return s;
    }

    QStringList actionNames() const override { return {pressAction()}; }

    void doAction(const QString& action) override {
        if (action == pressAction()) Link()->Open();
    }

    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    LinkLabel* Link() const { return static_cast<LinkLabel*>(object()); }
};

QAccessibleInterface* LinkFactory(const QString& key, QObject* object) {
    if (key == QLatin1String(LinkLabel::staticMetaObject.className()))
        if (auto* link = qobject_cast<LinkLabel*>(object)) return new LinkInterface(link);
    return nullptr;
}

} // namespace

void InstallAccessibleLinks() {
    // The static's initialiser runs once, so the factory is registered a single time however many
    // labels are built.
    static const bool installed = (QAccessible::installFactory(LinkFactory), true);
    (void)installed;
}
