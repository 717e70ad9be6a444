/*
 * Checks the About box from the outside: where each named control sits, what it says, its fonts
 * and link colours, its tab order, which keys and clicks close it, and what its two links open.
 * Controls are looked up by object name, and Control records a failure for a missing name and
 * returns null. Opening a link is routed through QDesktopServices URL handlers to a UrlSink, which
 * records each URL, and every test that installs a handler removes it again. Visual checks grab
 * the widget into an image and search it for one exact colour, so most tests show and activate the
 * dialog first.
 */
#include <QFont>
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

#include "desktop/about/AboutDialog.h"
#include "desktop/about/LinkLabel.h"

namespace {

// Both strings come from build-time macros, so the expected link texts follow whatever the build
// defines rather than a literal here.
const QString kHomePage = QStringLiteral(VELTRIX_HOME_PAGE);
const QString kMail = QStringLiteral(VELTRIX_MAIL);

// Receives what the desktop would open.
class UrlSink : public QObject {
    Q_OBJECT
public:
    // URLs are kept in arrival order; tests read its size to tell an open that succeeded (one
    // entry) from one that was refused (none).
    QList<QUrl> opened;
public slots:
    // setUrlHandler takes this slot by its name, so a different name makes the open fail; the
    // NoSuchHandler cases rely on exactly that.
    void Handle(const QUrl& url) { opened.append(url); }
};

// Whether the widget, as drawn, has a pixel of exactly this colour (the
// links' underline is a solid line in their text colour).
bool Shows(QWidget* widget, const QColor& color) {
    // The scan stops at the first match and compares rgb() only, so alpha is ignored; a single
    // pixel is enough, and an empty image gives false.
    const QImage image = widget->grab().toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).rgb() == color.rgb())
                return true;
    return false;
}

// A control of the dialog by its name; fails the test when there is none.
template <typename T>
T* Control(QWidget& dialog, const char* name) {
    // findChild searches every descendant, not just direct children, and the name is read as
    // Latin-1, so the names passed here must be plain ASCII.
    T* control = dialog.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
}

class AboutDialogTest : public ::testing::Test {
protected:
    // The dialog is parented to owner, and dialog is declared after owner, so the unique_ptr
    // destroys it before owner's destructor would delete it as a child.
    void SetUp() override { dialog = std::make_unique<::AboutDialog>(&owner); }

    // Activation is asynchronous, so this waits for it. A failed ASSERT leaves only this helper,
    // and the calling test then goes on.
    void ShowActive() {
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    }

    QWidget owner;
    std::unique_ptr<::AboutDialog> dialog;
};

struct Placement {
    const char* name;
    // A negative width or height skips that check, because labels sized by their text vary with
    // the font.
    int left, top, width, height;  // -1: sized by its text
};

TEST_F(AboutDialogTest, ControlsSitWhereDescribed) {
    // instructions and englishInstructions share one rectangle; the focus test shows that the
    // English one is hidden.
    const Placement table[] = {
        {"iconLabel", 136, 8, 32, 32},      {"nameLabel", 88, 50, -1, -1},       {"versionLabel", 127, 70, -1, -1},
        {"homePageLink", 101, 89, -1, -1}, {"mailCaption", 8, 114, 88, -1},       {"mailLink", 100, 113, -1, -1},
        {"instructions", 35, 136, 246, 81},      {"englishInstructions", 35, 136, 246, 81},      {"closeButton", 208, 224, 75, 25},
    };
    for (const Placement& p : table) {
        SCOPED_TRACE(p.name);
        auto* w = dialog->findChild<QWidget*>(p.name);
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
    EXPECT_EQ(Control<QLabel>(*dialog, "homePageCaption")->geometry().right(), Control<QLabel>(*dialog, "mailCaption")->geometry().right());
    // Each caption sits one pixel below its link: 90 against 89 here, and 114 against 113 for the
    // mail pair.
    EXPECT_EQ(Control<QLabel>(*dialog, "homePageCaption")->y(), 90);
    // QRect::right() is left + width - 1, so this needs at least one pixel of gap between the
    // caption column and the links.
    EXPECT_LT(Control<QLabel>(*dialog, "homePageCaption")->geometry().right(), Control<LinkLabel>(*dialog, "mailLink")->x());
    EXPECT_EQ(dialog->size(), QSize(302, 257));
    // Equal minimum and maximum sizes make the dialog fixed, so the 302 by 257 above cannot change
    // with resizing.
    EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());
}

TEST_F(AboutDialogTest, ShowsItsTexts) {
    struct Text {
        QLabel* label;
        QString text;
    };
    const Text table[] = {
        {Control<QLabel>(*dialog, "nameLabel"), QStringLiteral("Veltrix(多媒体版)")},
        {Control<QLabel>(*dialog, "versionLabel"), QStringLiteral("(Ver $V$)")},
        {Control<QLabel>(*dialog, "homePageCaption"), QStringLiteral("主页:")},
        {Control<QLabel>(*dialog, "mailCaption"), QStringLiteral("邮件:")},
        {Control<LinkLabel>(*dialog, "homePageLink"), kHomePage},
        {Control<LinkLabel>(*dialog, "mailLink"), kMail},
    };
    for (const Text& t : table) {
        SCOPED_TRACE(t.label->objectName().toStdString());
        EXPECT_EQ(t.label->text(), t.text);
    }
    EXPECT_EQ(dialog->objectName(), QStringLiteral("AboutDialog"));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("关于"));
    EXPECT_EQ(Control<QPushButton>(*dialog, "closeButton")->text(), QStringLiteral("关闭"));
    // alignment() is a flag set, so only the right-alignment bit is required, whatever vertical
    // flag is combined with it.
    EXPECT_TRUE(Control<QLabel>(*dialog, "homePageCaption")->alignment() & Qt::AlignRight);
    EXPECT_TRUE(Control<QLabel>(*dialog, "mailCaption")->alignment() & Qt::AlignRight);
    EXPECT_EQ(Control<QPlainTextEdit>(*dialog, "instructions")->toPlainText(), QStringLiteral("玩法:\n"
                                                          "    方向键控制小蛇移动，小蛇不能撞墙，也\n"
                                                          "\n"
                                                          "    不能碰到自己的身体。"));
    EXPECT_TRUE(Control<QPlainTextEdit>(*dialog, "instructions")->isReadOnly());
    EXPECT_EQ(Control<QPlainTextEdit>(*dialog, "instructions")->frameShadow(), QFrame::Plain);
    EXPECT_TRUE(Control<QPlainTextEdit>(*dialog, "englishInstructions")->toPlainText().startsWith(QStringLiteral("How to play:")));
    EXPECT_EQ(Control<QLabel>(*dialog, "iconLabel")->size(), QSize(32, 32));
}

TEST_F(AboutDialogTest, FontsAndLinkLook) {
    struct FontCase {
        QWidget* widget;
        // An empty text skips the width check. That is used for the dialog, which has no single
        // line to measure.
        QString text;  // empty: the dialog itself
        int pixels;
        bool bold, underline;
    };
    const FontCase table[] = {
        {dialog.get(), {}, 12, false, false},
        {Control<QLabel>(*dialog, "versionLabel"), Control<QLabel>(*dialog, "versionLabel")->text(), 12, false, false},
        {Control<QLabel>(*dialog, "nameLabel"), Control<QLabel>(*dialog, "nameLabel")->text(), 13, true, false},
        {Control<LinkLabel>(*dialog, "homePageLink"), Control<LinkLabel>(*dialog, "homePageLink")->text(), 11, false, true},
        {Control<LinkLabel>(*dialog, "mailLink"), Control<LinkLabel>(*dialog, "mailLink")->text(), 11, false, true},
        {Control<QPushButton>(*dialog, "closeButton"), Control<QPushButton>(*dialog, "closeButton")->text(), 12, false, false},
    };
    // The dialog is shown and active first, so the fonts and pixels read below are those of the
    // displayed dialog.
    ShowActive();
    for (const FontCase& c : table) {
        SCOPED_TRACE(c.widget->objectName().toStdString());
        const QFont f = c.widget->font();
        EXPECT_EQ(f.pixelSize(), c.pixels);
        EXPECT_EQ(f.bold(), c.bold);
        EXPECT_EQ(f.underline(), c.underline);
        // Whatever face the system finds for the font, the text is drawn whole.
        if (!c.text.isEmpty()) {
            // Mnemonic ampersands are not drawn, so they are removed before measuring. The width
            // must fit inside contentsRect, which excludes margins and frame.
            EXPECT_LE(QFontMetrics(f).horizontalAdvance(QString(c.text).remove('&')), c.widget->contentsRect().width())
                << c.text.toStdString();
        }
    }
    for (LinkLabel* link : {Control<LinkLabel>(*dialog, "homePageLink"), Control<LinkLabel>(*dialog, "mailLink")}) {
        EXPECT_TRUE(Shows(link, QColor(60, 60, 120)));
        EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
    }
    // The button colour of the dialog's own palette must appear somewhere in the grabbed image.
    EXPECT_TRUE(Shows(dialog.get(), dialog->palette().color(QPalette::Button)));
    EXPECT_EQ(Control<LinkLabel>(*dialog, "homePageLink")->Target(), kHomePage);
    EXPECT_EQ(Control<LinkLabel>(*dialog, "mailLink")->Target(), QStringLiteral("mailto:") + kMail);
    const Qt::WindowFlags flags = dialog->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    // Only the close box is offered: minimize, maximize and context help must all be absent.
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowContextHelpButtonHint));
}

TEST_F(AboutDialogTest, ButtonHasFocusFirstAndMemoNext) {
    ShowActive();
    EXPECT_EQ(QApplication::focusWidget(), Control<QPushButton>(*dialog, "closeButton"));
    // The English memo is hidden, so the first Tab from the button reaches the Chinese memo and
    // the second Tab wraps back to the button.
    EXPECT_FALSE(Control<QPlainTextEdit>(*dialog, "englishInstructions")->isVisible());
    QTest::keyClick(Control<QPushButton>(*dialog, "closeButton"), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Control<QPlainTextEdit>(*dialog, "instructions"));
    QTest::keyClick(Control<QPlainTextEdit>(*dialog, "instructions"), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Control<QPushButton>(*dialog, "closeButton"));
}

struct CloseCase {
    const char* name;
    std::function<void(::AboutDialog&)> act;
    bool closes;
};
void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

class AboutDialogClosing : public AboutDialogTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(AboutDialogClosing, OnlyButtonAndCloseBoxClose) {
    ShowActive();
    GetParam().act(*dialog);
    // A closing case must leave the dialog hidden with result Rejected, so even the button counts
    // as a cancel. A non-closing case must leave it visible.
    EXPECT_EQ(dialog->isVisible(), !GetParam().closes);
    if (GetParam().closes) {
        EXPECT_EQ(dialog->result(), QDialog::Rejected);
    }
}

// Focus is set first, so the key goes through the focused widget's own key handling, as a real key
// press would.
void PressOnFocus(QWidget* target, Qt::Key key) {
    target->setFocus();
    QTest::keyClick(target, key);
}

// A plain QDialog rejects on Escape, but here Escape, and Enter in the memo, must keep the dialog
// open; only the button's activation or the close box closes it.
const CloseCase kCloseCases[] = {
    {"EscapeOnButton", [](::AboutDialog& f) { PressOnFocus(Control<QPushButton>(f, "closeButton"), Qt::Key_Escape); }, false},
    {"EscapeInMemo", [](::AboutDialog& f) { PressOnFocus(Control<QPlainTextEdit>(f, "instructions"), Qt::Key_Escape); }, false},
    {"EnterInMemo", [](::AboutDialog& f) { PressOnFocus(Control<QPlainTextEdit>(f, "instructions"), Qt::Key_Return); }, false},
    {"KeypadEnterInMemo", [](::AboutDialog& f) { PressOnFocus(Control<QPlainTextEdit>(f, "instructions"), Qt::Key_Enter); }, false},
    {"EnterOnButton", [](::AboutDialog& f) { PressOnFocus(Control<QPushButton>(f, "closeButton"), Qt::Key_Return); }, true},
    {"SpaceOnButton", [](::AboutDialog& f) { PressOnFocus(Control<QPushButton>(f, "closeButton"), Qt::Key_Space); }, true},
    {"ButtonClick", [](::AboutDialog& f) { QTest::mouseClick(Control<QPushButton>(f, "closeButton"), Qt::LeftButton); }, true},
    {"CloseBox",
     [](::AboutDialog& f) {
         // What the window manager's close box delivers to the window.
         QCloseEvent close;
         // The event is sent to the QWindow rather than to the widget, which is where the platform
         // delivers a close request.
         QApplication::sendEvent(f.windowHandle(), &close);
     },
     true},
};

// Each case's name becomes the test name, so it must stay a valid gtest identifier of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Keys, AboutDialogClosing, ::testing::ValuesIn(kCloseCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct LinkCase {
    const char* name;
    bool mail;          // which link: the e-mail one or the home page
    const char* slot;   // the handler's method; a missing one makes opening fail
    bool opens;
};
void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }

class AboutLinks : public AboutDialogTest, public ::testing::WithParamInterface<LinkCase> {
protected:
    // URL handlers are process-wide. Removing all three schemes stops later opens from reaching
    // this fixture's sink after it is destroyed.
    void TearDown() override {
        for (const char* scheme : {"http", "https", "mailto"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    UrlSink sink;
};

TEST_P(AboutLinks, ClickOpensTargetAndMarksVisitedOnlyOnSuccess) {
    const LinkCase& c = GetParam();
    LinkLabel* link = c.mail ? Control<LinkLabel>(*dialog, "mailLink") : Control<LinkLabel>(*dialog, "homePageLink");
    const QUrl expected(c.mail ? QStringLiteral("mailto:") + kMail : kHomePage);
    // Only the scheme of this link's own target is redirected, so an open that goes to the wrong
    // link's scheme leaves the sink empty.
    QDesktopServices::setUrlHandler(expected.scheme(), &sink, c.slot);
    ShowActive();

    // The click lands at the centre of the link, so press and release both fall inside it.
    QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());

    if (c.opens) {
        ASSERT_EQ(sink.opened.size(), 1);
        EXPECT_EQ(sink.opened.front(), expected);
    } else {
        EXPECT_TRUE(sink.opened.isEmpty());
    }
    // The two colours must swap exactly when the open succeeds; a failed open leaves the link
    // drawn as it was before the click.
    EXPECT_EQ(Shows(link, QColor(130, 95, 70)), c.opens);
    EXPECT_EQ(Shows(link, QColor(60, 60, 120)), !c.opens);
    // A click on a link must never close the dialog, whether or not the open succeeds.
    EXPECT_TRUE(dialog->isVisible());
}

const LinkCase kLinkCases[] = {
    {"HomePageOpens", false, "Handle", true},
    {"MailOpens", true, "Handle", true},
    {"HomePageFails", false, "NoSuchHandler", false},
    {"MailFails", true, "NoSuchHandler", false},
};

INSTANTIATE_TEST_SUITE_P(Clicks, AboutLinks, ::testing::ValuesIn(kLinkCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AboutLinkLabel, ReleaseOutsideDoesNotOpen) {
    UrlSink sink;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &sink, "Handle");
    LinkLabel link;
    // A large solid letter shows its colour with any default font.
    QFont font = link.font();
    font.setPixelSize(24);
    link.setFont(font);
    link.setText(QStringLiteral("H"));
    link.SetTarget(QStringLiteral("https://example.org/"));
    // At 40 pixels wide, the release at x 60 lands outside the widget.
    link.resize(40, 30);
    link.show();
    QTest::mousePress(&link, Qt::LeftButton, {}, QPoint(5, 5));
    // Press inside and release outside, then a right-button click inside: none of these may open
    // the URL or change the link's colour.
    QTest::mouseRelease(&link, Qt::LeftButton, {}, QPoint(60, 5));
    QTest::mouseClick(&link, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_TRUE(sink.opened.isEmpty());
    EXPECT_TRUE(Shows(&link, LinkLabel::LinkColor));
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
}

TEST(AboutCommand, FreshDialogEachShowingDestroyedAfterwards) {
    QWidget owner;
    UrlSink sink;
    const QString scheme = QUrl(kHomePage).scheme();
    QDesktopServices::setUrlHandler(scheme, &sink, "Handle");
    ::AboutDialog* dialog = nullptr;

    // Two showings in a row check that each run builds a new dialog and destroys it afterwards,
    // with nothing kept between them.
    for (int showing = 0; showing < 2; ++showing) {
        SCOPED_TRACE(showing);
        QPointer<::AboutDialog> seen;
        bool ran = false;
        // The zero timer fires only once an event loop runs. If dialog is still null when it
        // fires, it returns early and only ran is set.
        QTimer::singleShot(0, [&] {
            ran = true;
            // The QPointer turns null when the dialog is destroyed. That is how the test checks
            // that the dialog is gone, apart from dialog being reset to null.
            seen = dialog;
            if (!dialog)
                return;
            EXPECT_EQ(dialog->parentWidget(), &owner);
            EXPECT_TRUE(dialog->isModal());
            // A dialog built directly keeps the $V$ placeholder, as ShowsItsTexts expects; the one
            // from RunAboutCommand shows the number.
            EXPECT_EQ(Control<QLabel>(*dialog, "versionLabel")->text(), QStringLiteral("(Ver 2.7)"));
            // Nothing carries over from an earlier showing.
            EXPECT_TRUE(Shows(Control<LinkLabel>(*dialog, "homePageLink"), LinkLabel::LinkColor));
            QTest::mouseClick(Control<LinkLabel>(*dialog, "homePageLink"), Qt::LeftButton, {}, Control<LinkLabel>(*dialog, "homePageLink")->rect().center());
            // The visited colour must appear straight after the click in this showing, while the
            // next showing starts again with LinkColor.
            EXPECT_TRUE(Shows(Control<LinkLabel>(*dialog, "homePageLink"), LinkLabel::VisitedColor));
            Control<QPushButton>(*dialog, "closeButton")->click();
        });
        RunAboutCommand(&owner, dialog);
        EXPECT_TRUE(ran);
        EXPECT_EQ(dialog, nullptr);
        EXPECT_TRUE(seen.isNull());
    }
    // One open per showing: two passes give two URLs.
    EXPECT_EQ(sink.opened.size(), 2);
    QDesktopServices::unsetUrlHandler(scheme);
}

} // namespace

#include "AboutDialogTest.moc"
