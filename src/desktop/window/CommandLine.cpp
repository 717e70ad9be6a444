/*
 * Parses the argument list into one request: play (optionally with one saved game), help, version
 * or a mistake. Qt's own options are skipped with their values so the application object can read
 * them later. Help, version and the first bad argument stop the scan at once. The text helpers
 * give the message shown for each request other than play.
 */
#include "desktop/window/CommandLine.h"

#include <QCoreApplication>
#include <QDir>
#include <QUrl>
#include <array>
#include <string_view>

namespace {

// Qt's options that take the next argument as their value; the X11 ones too,
// which Qt reads there.
constexpr std::array<std::string_view, 15> QtOptionsWithValue = {
    "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
    "qwindowicon", "qwindowtitle", "session", "style", "stylesheet",
    "display", "geometry", "title", "icon", "name"};
// Qt's options that stand alone, and those written as -option=value.
constexpr std::array<std::string_view, 6> QtFlags = {"reverse", "widgetcount", "nograb", "dograb", "sync",
                                                     "testability"};
constexpr std::array<std::string_view, 5> QtOptionsWithEquals = {"style", "stylesheet", "qmljsdebugger", "dialogs",
                                                                 "fontengine"};

template <std::size_t N>
bool IsOneOf(const QString& name, const std::array<std::string_view, N>& names) {
    for (std::string_view known : names)
        if (name == QLatin1String(known.data(), static_cast<qsizetype>(known.size()))) return true;
    return false;
}

// Qt takes "--style" as it takes "-style".
QString OptionName(const QString& argument) {
    // Strips one dash or two: "--style" and "-style" both give "style".
    return argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
}

QString SavedGamePath(const QString& argument, const QString& startFolder) {
    // File managers may pass a URI; only a local file can be loaded.
    if (argument.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
        const QUrl url(argument);
        // Only a valid local-file URL is taken as such; anything else starting with "file:" falls
        // through and is read as a relative path.
        if (url.isValid() && url.isLocalFile()) return QDir::cleanPath(url.toLocalFile());
    }
    // For example, "saves/../a.savl" with start folder "/home/p" becomes "/home/p/a.savl".
    return QDir::cleanPath(QDir(startFolder).absoluteFilePath(argument));
}

}  // namespace

CommandLine ReadCommandLine(const QStringList& arguments, const QString& startFolder) {
    CommandLine command;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // A lone "-" is not an option and counts as a file name; after "--", every argument does.
        const bool isOption = !optionsEnded && argument.size() > 1 && argument.startsWith(QLatin1Char('-'));
        if (!isOption) {
            if (!optionsEnded && argument == QLatin1String("--")) {
                optionsEnded = true;
                continue;
            }
            // A second file name is a mistake: the second name is reported, and the flag makes the
            // text say so.
            if (!command.savedGame.isEmpty()) {
                command.secondFile = true;
                command.mistake = argument;
                command.request = CommandLine::Request::Mistake;
                return command;
            }
            command.savedGame = SavedGamePath(argument, startFolder);
            continue;
        }
        if (argument == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            command.request = CommandLine::Request::Help;
            return command;
        }
        if (argument == QLatin1String("--version")) {
            command.request = CommandLine::Request::Version;
            return command;
        }
        const QString name = OptionName(argument);
        const qsizetype equals = name.indexOf(QLatin1Char('='));
        // "-style=fusion" gives the name "style=fusion" with equals at 5; the prefix "style" is
        // listed, so the argument is skipped. Requiring equals > 0 keeps "-=x" out.
        if (equals > 0 && IsOneOf(name.left(equals), QtOptionsWithEquals)) continue;
        if (IsOneOf(name, QtFlags)) continue;
        // A value option is skipped together with the argument after it; "-platform" as the last
        // argument falls through and is reported.
        if (IsOneOf(name, QtOptionsWithValue) && i + 1 < arguments.size()) {
            ++i;
            continue;
        }
        // The argument is kept as typed, dashes included, for the message.
        command.mistake = argument;
        command.request = CommandLine::Request::Mistake;
        return command;
    }
    return command;
}

QString UsageText() {
    return QCoreApplication::translate("CommandLine",
                                       "用法：veltrix [进度文件]\n"
                                       "启动 Veltrix 贪吃蛇游戏；给出进度文件（.savl）时，读取该进度并继续游戏。\n"
                                       "\n"
                                       "  --help     显示本说明并退出\n"
                                       "  --version  显示版本并退出\n");
}

QString VersionText() { return QStringLiteral("Veltrix " VELTRIX_VERSION "\n"); }

// The second-file flag picks which of the two messages is used.
QString MistakeText(const CommandLine& command) {
    if (command.secondFile)
        return QCoreApplication::translate("CommandLine", "veltrix：只能读取一个进度文件，多余的是“%1”（见 veltrix --help）\n")
            .arg(command.mistake);
    return QCoreApplication::translate("CommandLine", "veltrix：无法识别的选项“%1”（见 veltrix --help）\n")
        .arg(command.mistake);
}
