/*
 * Makes a plain-text label act as a link. The constructor sets the link colour, the mouse handlers
 * decide what counts as a click, and Open() hands the target to the desktop before switching to
 * the visited colour.
 */
#include "desktop/about/LinkLabel.h"

#include <QDesktopServices>
#include <QMouseEvent>
#include <QPalette>
#include <QUrl>

#include "desktop/about/AccessibleLink.h"

LinkLabel::LinkLabel(QWidget* parent) : QLabel(parent) {
    InstallAccessibleLinks();
    setTextFormat(Qt::PlainText);
    setCursor(Qt::PointingHandCursor);
    // The label draws its text in the WindowText role, which is the one SetTextColor changes.
    setForegroundRole(QPalette::WindowText);
    SetTextColor(LinkColor);
}

bool LinkLabel::Open() {
    if (target_.isEmpty() || !QDesktopServices::openUrl(QUrl(target_)))
        return false;
    SetTextColor(VisitedColor);
    visited_ = true;
    return true;
}

void LinkLabel::mousePressEvent(QMouseEvent* event) {
    // A press of any other button clears the flag, so its release cannot open the link.
    pressed_ = event->button() == Qt::LeftButton;
    QLabel::mousePressEvent(event);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    // A click is a press and release of the left button over the label;
    // sliding off before letting go cancels it.
    const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    QLabel::mouseReleaseEvent(event);
    if (click)
        Open();
}

void LinkLabel::SetTextColor(const QColor& color) {
    QPalette p = palette();
    p.setColor(QPalette::WindowText, color);
    setPalette(p);
}
