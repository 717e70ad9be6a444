#include "desktop/about/AboutDialog.h"

#include <QFont>
#include <QKeyEvent>
#include <QPalette>

#include "core/about/VersionText.h"
#include "desktop/about/LinkLabel.h"
#include "ui_aboutdialog.h"

namespace {

// Designer stores fonts in points; these heights are pixels, so the dialog
// looks the same whatever the screen's resolution.
void SetPixelHeight(QWidget* widget, int pixels) {
    QFont font = widget->font();
    font.setPixelSize(pixels);
    widget->setFont(font);
}

// Labels size themselves to their text; a right-aligned one keeps its
// right edge where it was placed.
void FitToText(QLabel* label) {
    const QSize hint = label->sizeHint();
    QRect r = label->geometry();
    if (label->alignment() & Qt::AlignRight)
        r.setLeft(r.right() + 1 - hint.width());
    else
        r.setWidth(hint.width());
    r.setHeight(hint.height());
    label->setGeometry(r);
}

// A name wider than its box (the English one) spreads to both sides, so it
// stays centred under the icon; a narrower one keeps its left edge.
void FitCentred(QLabel* label, const QRect& box) {
    FitToText(label);
    if (label->width() > box.width()) label->move(box.left() + (box.width() - label->width()) / 2, label->y());
}

} // namespace

AboutDialog::AboutDialog(QWidget* owner) : QDialog(owner), ui_(std::make_unique<Ui::AboutDialog>()) {
    ui_->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(302, 257);
    // Button-face background; the labels keep their window-text colour.
    QPalette face = palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        face.setColor(group, QPalette::Window, face.color(group, QPalette::Button));
    setPalette(face);

    SetPixelHeight(this, 12);
    SetPixelHeight(ui_->nameLabel, 13);
    SetPixelHeight(ui_->homePageLink, 11);
    SetPixelHeight(ui_->mailLink, 11);
    ui_->nameLabel->setForegroundRole(QPalette::ButtonText);
    nameBox_ = ui_->nameLabel->geometry();

    const QString homePage = QStringLiteral(VELTRIX_HOME_PAGE);
    const QString mail = QStringLiteral(VELTRIX_MAIL);
    ui_->homePageLink->setText(homePage);
    ui_->homePageLink->SetTarget(homePage);
    ui_->mailLink->setText(mail);
    ui_->mailLink->SetTarget(QStringLiteral("mailto:") + mail);

    // Same road as the title bar's close box.
    connect(ui_->closeButton, &QPushButton::clicked, this, &QWidget::close);
    ui_->closeButton->setFocus();
    FitLabels();
}

AboutDialog::~AboutDialog() = default;

void AboutDialog::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Escape leaves the dialog open, and Enter only reaches here when
        // the button does not have the focus.
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void AboutDialog::showEvent(QShowEvent* event) {
    // The version line is rewritten between creation and showing.
    FitLabels();
    QDialog::showEvent(event);
}

void AboutDialog::ShowVersion(const std::string& version) {
    ui_->versionLabel->setText(
        QString::fromStdString(veltrix::ReplaceVersionTag(ui_->versionLabel->text().toStdString(), version)));
}

void AboutDialog::FitLabels() {
    FitCentred(ui_->nameLabel, nameBox_);
    for (QLabel* label : {ui_->versionLabel, ui_->homePageCaption,
                          static_cast<QLabel*>(ui_->homePageLink), static_cast<QLabel*>(ui_->mailLink)})
        FitToText(label);
}

void RunAboutCommand(QWidget* owner, AboutDialog*& dialog) {
    dialog = new AboutDialog(owner);
    struct Release {
        AboutDialog*& dialog;
        ~Release() {
            delete dialog;
            dialog = nullptr;
        }
    } release{dialog};
    dialog->ShowVersion(AboutVersionText);
    dialog->exec();
}
