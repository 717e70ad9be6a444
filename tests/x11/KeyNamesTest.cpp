// What the X server's layout prints on a place, read on a real X server
// whose layout the test switches with setxkbmap: the game keeps the
// compiled key map, so a switch must reach it before the next name.
#include "desktop/system/PhysicalKeys.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

void SwitchLayout(const QString& layout) {
    ASSERT_EQ(QProcess::execute("setxkbmap", {layout}), 0) << "setxkbmap " << layout.toStdString();
}

// The server tells the game of the new map by an event; the name is read
// again as events come, for at most a few seconds.
QString NameOnceSettled(const std::string& place, const QString& expected) {
    QDeadlineTimer deadline(5000);
    QString name = PrintedOnPlace(place);
    while (name != expected && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        name = PrintedOnPlace(place);
    }
    return name;
}

struct LayoutCase {
    const char* layout;
    std::string place;
    const char* printed;
};

TEST(KeyNamesOnX11, EachSwitchOfLayoutRenamesTheKeys) {
    const LayoutCase cases[] = {
        {"us", "KeyQ", "Q"},
        {"fr", "KeyQ", "A"},
        {"fr", "KeyW", "Z"},
        {"ru", "KeyQ", "Й"},
        {"de", "KeyY", "Z"},
        {"us", "KeyY", "Y"},
        {"us", "Semicolon", ";"},
    };
    for (const auto& row : cases) {
        SwitchLayout(row.layout);
        EXPECT_EQ(NameOnceSettled(row.place, QString::fromUtf8(row.printed)).toStdString(), row.printed)
            << row.place << " under " << row.layout;
    }
}

TEST(KeyNamesOnX11, KeysThatPrintNothingHaveNoName) {
    SwitchLayout("us");
    for (const std::string place : {"Tab", "Enter", "Space", "Backspace", "ArrowLeft", "NoSuchPlace"})
        EXPECT_TRUE(PrintedOnPlace(place).isEmpty()) << place;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
