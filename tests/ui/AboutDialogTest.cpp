/*
 * Checks the About dialog TFormAbout and its link label TRzURLLabel: where the controls sit, their
 * texts and fonts, the focus order, which inputs close the dialog, and what clicking a link does.
 * Each fixture test builds a fresh dialog under a plain owner widget. Link clicks go through
 * QDesktopServices URL handlers routed to a UrlSink that records each URL, and every test unsets
 * its handlers afterwards. Colour checks render the widget and search for an exact pixel colour.
 * The last test drives RunAboutCommand, acting inside its modal loop from a zero-delay timer.
 */
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

#include "about/UnitFormAbout.h"
#include "about/UrlLabel.h"

namespace {

// Both come from build definitions; the texts, targets and opened URLs are compared with them.
const QString kHomePage = QStringLiteral(VELTRIX_HOME_PAGE);
const QString kMail = QStringLiteral(VELTRIX_MAIL);

// Receives what the desktop would open.
class UrlSink : public QObject {
    Q_OBJECT
public:
    // Each URL handed to Handle, in order.
    QList<QUrl> opened;
public slots:
    // setUrlHandler calls this by its name, which is why it must be a slot.
    void Handle(const QUrl& url) { opened.append(url); }
};

// Whether the widget, as drawn, has a pixel of exactly this colour (the
// links' underline is a solid line in their text colour).
bool Shows(QWidget* widget, const QColor& color) {
    // grab renders the widget as it looks now. Only rgb() is compared, so alpha is ignored; an
    // exact match means blended text edges rarely count, while a solid underline does.
    const QImage image = widget->grab().toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).rgb() == color.rgb())
                return true;
    return false;
}

class AboutDialog : public ::testing::Test {
protected:
    // The owner is declared before form, so form is destroyed first and leaves the owner's
    // children; in the other order the owner would delete form and then the unique_ptr would
    // delete it again.
    void SetUp() override { form = std::make_unique<TFormAbout>(&owner); }

    void ShowActive() {
        // Key and focus tests need an active window; a failed wait ends only this helper, and the
        // calling test goes on.
        form->show();
        QApplication::setActiveWindow(form.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    QWidget owner;
    std::unique_ptr<TFormAbout> form;
};

struct Placement {
    const char* name;
    // A -1 width or height is left unchecked.
    int left, top, width, height;  // -1: sized by its text
};

TEST_F(AboutDialog, ControlsSitWhereDescribed) {
    // Memo1 and Memo2 share one rectangle, and only one of them is shown.
    const Placement table[] = {
        {"Image1", 136, 8, 32, 32},      {"Label1", 88, 50, -1, -1},       {"Label2", 127, 70, -1, -1},
        {"RzURLLabel4", 101, 89, -1, -1}, {"Label6", 8, 114, 88, -1},       {"RzURLLabel1", 100, 113, -1, -1},
        {"Memo1", 35, 136, 246, 81},      {"Memo2", 35, 136, 246, 81},      {"Button1", 208, 224, 75, 25},
    };
    for (const Placement& p : table) {
        SCOPED_TRACE(p.name);
        auto* w = form->findChild<QWidget*>(p.name);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->x(), p.left);
        EXPECT_EQ(w->y(), p.top);
        if (p.width >= 0) {
            EXPECT_EQ(w->width(), p.width);
        }
        if (p.height >= 0) {
            EXPECT_EQ(w->height(), p.height);
        }
    }
    // The two captions on the left end flush with each other, before the links.
    EXPECT_EQ(form->Label5->geometry().right(), form->Label6->geometry().right());
    EXPECT_EQ(form->Label5->y(), 90);
    EXPECT_LT(form->Label5->geometry().right(), form->RzURLLabel1->x());
    EXPECT_EQ(form->size(), QSize(302, 257));
    // Equal minimum and maximum sizes keep the dialog from being resized.
    EXPECT_EQ(form->minimumSize(), form->maximumSize());
}

TEST_F(AboutDialog, ShowsItsTexts) {
    struct Text {
        QLabel* label;
        QString text;
    };
    // The bare form shows "$V$" as it stands; RunAboutCommand is expected to fill in the version,
    // as the last test checks.
    const Text table[] = {
        {form->Label1, QStringLiteral("Veltrix(多媒体版)")},
        {form->Label2, QStringLiteral("(Ver $V$)")},
        {form->Label5, QStringLiteral("主页:")},
        {form->Label6, QStringLiteral("邮件:")},
        {form->RzURLLabel4, kHomePage},
        {form->RzURLLabel1, kMail},
    };
    for (const Text& t : table) {
        SCOPED_TRACE(t.label->objectName().toStdString());
        EXPECT_EQ(t.label->text(), t.text);
    }
    EXPECT_EQ(form->objectName(), QStringLiteral("FormAbout"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("关于"));
    EXPECT_EQ(form->Button1->text(), QStringLiteral("关闭"));
    EXPECT_TRUE(form->Label5->alignment() & Qt::AlignRight);
    EXPECT_TRUE(form->Label6->alignment() & Qt::AlignRight);
    EXPECT_EQ(form->Memo1->toPlainText(), QStringLiteral("玩法:\n"
                                                          "    方向键控制小蛇移动，小蛇不能撞墙，也\n"
                                                          "\n"
                                                          "    不能碰到自己的身体。"));
    EXPECT_TRUE(form->Memo1->isReadOnly());
    EXPECT_EQ(form->Memo1->frameShadow(), QFrame::Plain);
    EXPECT_TRUE(form->Memo2->toPlainText().startsWith(QStringLiteral("How to play:")));
    EXPECT_EQ(form->Image1->size(), QSize(32, 32));
}

TEST_F(AboutDialog, FontsAndLinkLook) {
    struct FontCase {
        QWidget* widget;
        QString text;  // empty: the dialog itself
        int pixels;
        bool bold, underline;
    };
    // The dialog's own font is the base case; Label1 is larger and bold, and the links are 11
    // pixels and underlined.
    const FontCase table[] = {
        {form.get(), {}, 12, false, false},
        {form->Label2, form->Label2->text(), 12, false, false},
        {form->Label1, form->Label1->text(), 13, true, false},
        {form->RzURLLabel4, form->RzURLLabel4->text(), 11, false, true},
        {form->RzURLLabel1, form->RzURLLabel1->text(), 11, false, true},
        {form->Button1, form->Button1->text(), 12, false, false},
    };
    // Shown first so that contentsRect reflects the laid-out size.
    ShowActive();
    for (const FontCase& c : table) {
        SCOPED_TRACE(c.widget->objectName().toStdString());
        const QFont f = c.widget->font();
        EXPECT_EQ(f.pixelSize(), c.pixels);
        EXPECT_EQ(f.bold(), c.bold);
        EXPECT_EQ(f.underline(), c.underline);
        // Whatever face the system finds for the font, the text is drawn whole.
        if (!c.text.isEmpty()) {
            // '&' is removed because it marks a shortcut and is not drawn; the measured advance
            // must fit the contents width, so no text is clipped.
            EXPECT_LE(QFontMetrics(f).horizontalAdvance(QString(c.text).remove('&')), c.widget->contentsRect().width())
                << c.text.toStdString();
        }
    }
    for (TRzURLLabel* link : {form->RzURLLabel4, form->RzURLLabel1}) {
        // The unvisited link colour must appear, which the underline guarantees as solid pixels.
        EXPECT_TRUE(Shows(link, QColor(60, 60, 120)));
        EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
    }
    // The dialog's background is drawn in the palette's button colour.
    EXPECT_TRUE(Shows(form.get(), form->palette().color(QPalette::Button)));
    EXPECT_EQ(form->RzURLLabel4->Target(), kHomePage);
    EXPECT_EQ(form->RzURLLabel1->Target(), QStringLiteral("mailto:") + kMail);
    const Qt::WindowFlags flags = form->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowContextHelpButtonHint));
}

// Memo2 is hidden and Memo1 is read-only, so Tab cycles Button1, Memo1, Button1.
TEST_F(AboutDialog, ButtonHasFocusFirstAndMemoNext) {
    ShowActive();
    EXPECT_EQ(QApplication::focusWidget(), form->Button1);
    EXPECT_FALSE(form->Memo2->isVisible());
    QTest::keyClick(form->Button1, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form->Memo1);
    QTest::keyClick(form->Memo1, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form->Button1);
}

struct CloseCase {
    const char* name;
    std::function<void(TFormAbout&)> act;
    bool closes;
};
void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

class AboutDialogClosing : public AboutDialog, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(AboutDialogClosing, OnlyButtonAndCloseBoxClose) {
    ShowActive();
    GetParam().act(*form);
    // Every closing path hides the dialog and leaves it Rejected, a button click included.
    EXPECT_EQ(form->isVisible(), !GetParam().closes);
    if (GetParam().closes) {
        EXPECT_EQ(form->result(), QDialog::Rejected);
    }
}

void PressOnFocus(QWidget* target, Qt::Key key) {
    // The key goes to the focused widget, as a user's key would.
    target->setFocus();
    QTest::keyClick(target, key);
}

// Escape never closes; Enter in a memo is taken by the memo; Enter or Space on the button closes
// it, as does a click.
const CloseCase kCloseCases[] = {
    {"EscapeOnButton", [](TFormAbout& f) { PressOnFocus(f.Button1, Qt::Key_Escape); }, false},
    {"EscapeInMemo", [](TFormAbout& f) { PressOnFocus(f.Memo1, Qt::Key_Escape); }, false},
    {"EnterInMemo", [](TFormAbout& f) { PressOnFocus(f.Memo1, Qt::Key_Return); }, false},
    {"KeypadEnterInMemo", [](TFormAbout& f) { PressOnFocus(f.Memo1, Qt::Key_Enter); }, false},
    {"EnterOnButton", [](TFormAbout& f) { PressOnFocus(f.Button1, Qt::Key_Return); }, true},
    {"SpaceOnButton", [](TFormAbout& f) { PressOnFocus(f.Button1, Qt::Key_Space); }, true},
    {"ButtonClick", [](TFormAbout& f) { QTest::mouseClick(f.Button1, Qt::LeftButton); }, true},
    {"CloseBox",
     [](TFormAbout& f) {
         // What the window manager's close box delivers to the window.
         QCloseEvent close;
         // The event is sent to the QWindow rather than the widget, which is where a window
         // manager's close request arrives.
         QApplication::sendEvent(f.windowHandle(), &close);
     },
     true},
};

INSTANTIATE_TEST_SUITE_P(Keys, AboutDialogClosing, ::testing::ValuesIn(kCloseCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct LinkCase {
    const char* name;
    bool mail;          // which link: the e-mail one or the home page
    const char* slot;   // the handler's method; a missing one makes opening fail
    bool opens;
};
void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }

class AboutLinks : public AboutDialog, public ::testing::WithParamInterface<LinkCase> {
protected:
    // Clearing the handlers keeps a later test from reaching this fixture's sink after it is
    // destroyed.
    void TearDown() override {
        for (const char* scheme : {"http", "https", "mailto"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    UrlSink sink;
};

TEST_P(AboutLinks, ClickOpensTargetAndMarksVisitedOnlyOnSuccess) {
    const LinkCase& c = GetParam();
    TRzURLLabel* link = c.mail ? form->RzURLLabel1 : form->RzURLLabel4;
    const QUrl expected(c.mail ? QStringLiteral("mailto:") + kMail : kHomePage);
    // The slot is looked up by name, so "NoSuchHandler" makes opening fail and nothing is
    // recorded.
    QDesktopServices::setUrlHandler(expected.scheme(), &sink, c.slot);
    ShowActive();

    // Clicking at the centre keeps both press and release inside the label.
    QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());

    if (c.opens) {
        ASSERT_EQ(sink.opened.size(), 1);
        EXPECT_EQ(sink.opened.front(), expected);
    } else {
        EXPECT_TRUE(sink.opened.isEmpty());
    }
    // The visited colour appears only after a successful open, and the unvisited colour remains
    // otherwise; the dialog stays open either way.
    EXPECT_EQ(Shows(link, QColor(130, 95, 70)), c.opens);
    EXPECT_EQ(Shows(link, QColor(60, 60, 120)), !c.opens);
    EXPECT_TRUE(form->isVisible());
}

const LinkCase kLinkCases[] = {
    {"HomePageOpens", false, "Handle", true},
    {"MailOpens", true, "Handle", true},
    {"HomePageFails", false, "NoSuchHandler", false},
    {"MailFails", true, "NoSuchHandler", false},
};

INSTANTIATE_TEST_SUITE_P(Clicks, AboutLinks, ::testing::ValuesIn(kLinkCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The label is 40 pixels wide, so a release at x = 60 is outside it; the right click lands inside
// but is not the left button. Neither opens the link nor marks it visited.
TEST(AboutLinkLabel, ReleaseOutsideDoesNotOpen) {
    UrlSink sink;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &sink, "Handle");
    TRzURLLabel link;
    link.setText(QStringLiteral("x"));
    link.SetTarget(QStringLiteral("https://example.org/"));
    link.resize(40, 14);
    link.show();
    QTest::mousePress(&link, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(&link, Qt::LeftButton, {}, QPoint(60, 5));
    QTest::mouseClick(&link, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_TRUE(sink.opened.isEmpty());
    EXPECT_TRUE(Shows(&link, TRzURLLabel::LinkColor));
    // There is no fixture here, so the handler is unset by hand.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
}

// RunAboutCommand blocks while the dialog runs. The zero-delay timer fires inside that loop,
// checks the dialog, clicks the home-page link and then Button1 to close it. A second showing
// finds the link unvisited again, which proves the dialog is new, and the sink ends with exactly
// two URLs.
TEST(AboutCommand, FreshDialogEachShowingDestroyedAfterwards) {
    QWidget owner;
    UrlSink sink;
    const QString scheme = QUrl(kHomePage).scheme();
    QDesktopServices::setUrlHandler(scheme, &sink, "Handle");
    TFormAbout* formAbout = nullptr;

    for (int showing = 0; showing < 2; ++showing) {
        SCOPED_TRACE(showing);
        QPointer<TFormAbout> seen;
        bool ran = false;
        QTimer::singleShot(0, [&] {
            ran = true;
            seen = formAbout;
            // If no dialog is up when the timer fires, nothing can be checked or clicked, and the
            // expectations after the call decide the outcome.
            if (!formAbout)
                return;
            EXPECT_EQ(formAbout->parentWidget(), &owner);
            EXPECT_TRUE(formAbout->isModal());
            EXPECT_EQ(formAbout->Label2->text(), QStringLiteral("(Ver 2.7)"));
            // Nothing carries over from an earlier showing.
            EXPECT_TRUE(Shows(formAbout->RzURLLabel4, TRzURLLabel::LinkColor));
            QTest::mouseClick(formAbout->RzURLLabel4, Qt::LeftButton, {}, formAbout->RzURLLabel4->rect().center());
            EXPECT_TRUE(Shows(formAbout->RzURLLabel4, TRzURLLabel::VisitedColor));
            formAbout->Button1->click();
        });
        // formAbout is expected to point at the dialog while it runs and to be null afterwards,
        // and the QPointer shows that the dialog was destroyed.
        RunAboutCommand(&owner, formAbout);
        EXPECT_TRUE(ran);
        EXPECT_EQ(formAbout, nullptr);
        EXPECT_TRUE(seen.isNull());
    }
    EXPECT_EQ(sink.opened.size(), 2);
    QDesktopServices::unsetUrlHandler(scheme);
}

} // namespace

#include "AboutDialogTest.moc"
