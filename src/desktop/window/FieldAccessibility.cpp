#include "desktop/window/FieldAccessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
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
    // A screen reader speaks for the focused object: the field must be able
    // to hold the focus.
    field_.setFocusPolicy(Qt::StrongFocus);
    said_ = Description();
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
    // A game that starts or goes on takes the focus, so that what the field
    // says next is spoken; one that stops leaves it where the player put it.
    if (Moving() && !moved) field_.setFocus(Qt::OtherFocusReason);
    if (const QString now = Description(); now != said_) {
        said_ = now;
        QAccessibleEvent event(&field_, QAccessible::DescriptionChanged);
        sink(&event);
    }
    if (Moving() != moved) {
        QAccessible::State changed;
        changed.animated = true;
        QAccessibleStateChangeEvent event(&field_, changed);
        sink(&event);
    }
}
