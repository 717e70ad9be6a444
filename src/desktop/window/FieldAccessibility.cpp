#include "desktop/window/FieldAccessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QWidget>
#include <utility>

namespace {

// A canvas: a picture the program draws itself, with nothing inside it to
// visit. AT-SPI names the role "canvas"; Qt's default for a plain widget is a
// nameless "filler", which screen readers pass over.
class FieldInterface final : public QAccessibleWidget {
public:
    FieldInterface(QWidget* field, FieldAccessibility* words)
        : QAccessibleWidget(field, QAccessible::Canvas), words_(words) {}

    QString text(QAccessible::Text t) const override {
        if (words_ && t == QAccessible::Name) return words_->Name();
        if (words_ && t == QAccessible::Description) return words_->Description();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.animated = words_ && words_->Moving();
        s.focusable = true;
        s.focused = words_ && words_->HoldsTheKeys();
        return s;
    }

private:
    QPointer<FieldAccessibility> words_;
};

FieldAccessibility::EventSink sink = &QAccessible::updateAccessibility;

// Asked for every class of an object; answered once, for its own class.
QAccessibleInterface* FieldFactory(const QString& key, QObject* object) {
    if (!object || !object->isWidgetType() || key != QLatin1String(object->metaObject()->className())) return nullptr;
    if (FieldAccessibility* words = FieldAccessibility::Of(object))
        return new FieldInterface(static_cast<QWidget*>(object), words);
    return nullptr;
}

} // namespace

FieldAccessibility::FieldAccessibility(QWidget& field) : QObject(&field), field_(field) {
    setObjectName(QStringLiteral("FieldAccessibility"));
    static const bool installed = (QAccessible::installFactory(FieldFactory), true);
    (void)installed;
    // The window's keys are the game's whichever of its widgets Qt focuses,
    // so the field tells a screen reader that it holds them, and moves its
    // focus there when the window comes to the front. It takes no keyboard
    // focus of Qt's: with a focus widget in it, the window did not become
    // active again after an error box that followed a file dialog (X11), and
    // the menu's keys went nowhere.
    field_.window()->installEventFilter(this);
    said_ = Description();
}

bool FieldAccessibility::HoldsTheKeys() const {
    // Whether Qt's focus is on the window or on its menu bar, which keeps it
    // after its menus were used from the keyboard, the keys steer the game.
    return field_.isActiveWindow();
}

bool FieldAccessibility::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::WindowActivate && watched == field_.window()) TellFocus();
    return QObject::eventFilter(watched, event);
}

void FieldAccessibility::TellFocus() {
    if (!HoldsTheKeys()) return;
    QAccessibleEvent event(&field_, QAccessible::Focus);
    sink(&event);
}

FieldAccessibility::EventSink FieldAccessibility::SetEventSink(EventSink next) {
    return std::exchange(sink, next ? next : &QAccessible::updateAccessibility);
}

FieldAccessibility* FieldAccessibility::Of(const QObject* field) {
    return field ? field->findChild<FieldAccessibility*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

QString FieldAccessibility::Name() const {
    return QStringLiteral("Veltrix");
}

QString FieldAccessibility::Description() const {
    return QString::fromStdString(veltrix::FieldDescription(phase_, score_, level_));
}

void FieldAccessibility::CaptionShows(std::int32_t score, std::uint8_t level) {
    score_ = score;
    level_ = level;
}

void FieldAccessibility::Follow(const veltrix::GameState& state) {
    const bool moved = Moving();
    phase_ = veltrix::PhaseOf(state);
    // Every tick comes here: the words are only made again when what they
    // say may have changed.
    const Told now{phase_, score_, level_};
    if (now != told_) {
        told_ = now;
        if (const QString words = Description(); words != said_) {
            said_ = words;
            QAccessibleEvent event(&field_, QAccessible::DescriptionChanged);
            sink(&event);
        }
    }
    if (Moving() != moved) {
        QAccessible::State changed;
        changed.animated = true;
        QAccessibleStateChangeEvent event(&field_, changed);
        sink(&event);
    }
    // A game that starts or goes on has the screen reader's attention, so
    // that what the field says next is spoken; told after the change, so
    // the new description is read once.
    if (Moving() && !moved) TellFocus();
}
