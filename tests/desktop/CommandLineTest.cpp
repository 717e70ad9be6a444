// What the command line asks for: a saved game found wherever the player
// named it from, Qt's own options let through, and mistakes caught.
#include <QDir>
#include <QUrl>
#include <gtest/gtest.h>
#include <string>

#include "desktop/window/CommandLine.h"

namespace {

using Request = CommandLine::Request;

// Each case gives the arguments, the request they must produce, the saved game expected (empty
// when none) and the argument the reader must name as the mistake; the mistake defaults to empty,
// so only the Mistake cases set it.
struct LineCase {
    const char* name;
    QStringList arguments;  // "{start}" stands for the folder started in
    Request request;
    QString savedGame;      // relative to the folder started in
    QString mistake = {};
};
// Lets gtest print a failing parameter by its case name instead of as raw bytes.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

// A folder with a space and Chinese in its name.
QString StartIn() { return QDir::cleanPath(QDir::tempPath() + QStringLiteral("/玩家 folder/saves")); }

class CommandLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(CommandLines, AreReadAsThePlayerMeantThem) {
    const LineCase& c = GetParam();
    QStringList arguments;
    // The loop variable is a copy, so replace() changes only the argument passed on and leaves the
    // case itself untouched. For AbsoluteFile, "{start}/存档.savl" becomes StartIn() followed by
    // "/存档.savl".
    for (QString argument : c.arguments) arguments << argument.replace(QStringLiteral("{start}"), StartIn());
    // The start folder is passed in rather than taken from the process, so relative arguments
    // resolve against the space-and-Chinese folder whatever directory the test runs from.
    const CommandLine command = ReadCommandLine(arguments, StartIn());
    EXPECT_EQ(command.request, c.request);
    // The expected path is cleaned the same way as the reader's result. For RelativeUpward,
    // StartIn() + "/../other/…" becomes the temp folder's "玩家 folder/other/一局 游戏.savl".
    const QString expected =
        c.savedGame.isEmpty() ? QString() : QDir::cleanPath(StartIn() + QLatin1Char('/') + c.savedGame);
    // Only Play cases state a saved game, so the path is checked only for them; Help, Version and
    // Mistake cases leave it unchecked.
    if (c.request == Request::Play) {
        EXPECT_EQ(command.savedGame.toStdString(), expected.toStdString());
    }
    EXPECT_EQ(command.mistake.toStdString(), c.mistake.toStdString());
}

// FullyEncoded percent-escapes the space and the Chinese characters, so FileUri only passes if the
// reader decodes a file URL back to a local path.
QString UriOf(const QString& path) { return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded); }

// The generator names each instance after its case, so every name must be unique and made only of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    ReadCommandLine, CommandLines,
    ::testing::Values(
        LineCase{"Nothing", {}, Request::Play, {}},
        LineCase{"RelativeFile", {"game.savl"}, Request::Play, "game.savl"},
        LineCase{"RelativeUpward", {"../other/一局 游戏.savl"}, Request::Play, "../other/一局 游戏.savl"},
        LineCase{"AbsoluteFile", {"{start}/存档.savl"}, Request::Play, "存档.savl"},
        LineCase{"DotsCleanedUp", {"./a/../b.savl"}, Request::Play, "b.savl"},
        LineCase{"FileUri", {UriOf(StartIn() + "/一局 游戏.savl")}, Request::Play, "一局 游戏.savl"},
        LineCase{"QtOptionWithValue", {"-platform", "offscreen", "g.savl"}, Request::Play, "g.savl"},
        LineCase{"QtOptionWithTwoDashes", {"--style", "fusion", "g.savl"}, Request::Play, "g.savl"},
        LineCase{"QtOptionWithEquals", {"g.savl", "-style=fusion"}, Request::Play, "g.savl"},
        LineCase{"QtFlag", {"-reverse", "g.savl"}, Request::Play, "g.savl"},
        LineCase{"FileAfterOptionsEnd", {"--", "-odd.savl"}, Request::Play, "-odd.savl"},
        LineCase{"Help", {"--help"}, Request::Help, {}},
        LineCase{"ShortHelp", {"-h"}, Request::Help, {}},
        LineCase{"HelpAfterAFile", {"g.savl", "--help"}, Request::Help, {}},
        LineCase{"Version", {"--version"}, Request::Version, {}},
        LineCase{"UnknownOption", {"--frobnicate", "g.savl"}, Request::Mistake, {}, "--frobnicate"},
        LineCase{"UnknownShortOption", {"-x"}, Request::Mistake, {}, "-x"},
        LineCase{"QtOptionLackingItsValue", {"-platform"}, Request::Mistake, {}, "-platform"},
        LineCase{"SecondFile", {"a.savl", "b.savl"}, Request::Mistake, {}, "b.savl"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CommandLineTexts, NameTheMistakeAndTheHelp) {
    CommandLine option;
    option.request = Request::Mistake;
    option.mistake = QStringLiteral("--frobnicate");
    // The second command starts as a copy of the first, so it differs only in its mistake and its
    // secondFile flag; the final EXPECT_NE shows that the flag alone changes the wording.
    CommandLine file = option;
    file.mistake = QStringLiteral("b.savl");
    file.secondFile = true;
    for (const CommandLine& mistake : {option, file}) {
        const QString text = MistakeText(mistake);
        EXPECT_TRUE(text.contains(mistake.mistake)) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("--help"))) << text.toStdString();
        // Exactly one newline character, so the text cannot spread over several lines.
        EXPECT_EQ(text.count(QLatin1Char('\n')), 1) << "one line: " << text.toStdString();
    }
    EXPECT_NE(MistakeText(option), MistakeText(file));
    // VELTRIX_VERSION must expand to a string literal, because it is joined to "Veltrix " at
    // compile time.
    EXPECT_TRUE(VersionText().startsWith(QStringLiteral("Veltrix " VELTRIX_VERSION)));
}

} // namespace
