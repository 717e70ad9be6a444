#!/usr/bin/python3
"""The running game as a screen reader meets it, over AT-SPI.

Started by screen_reader.sh inside its own session bus and X server. It
listens to the accessibility events before the game starts, walks the
game's tree (menus, field, About box, high-score dialogs) and plays: a new
game to its end, a loaded game that goes up a level at its first tick, a
pause and a resume, and that game's end. After each step it checks the
field's description and the events the field sent: one description change
for each change a sighted player would see in the caption or on the field,
and none for the ticks in between. It checks texts and events, not what a
particular screen reader would make of them.
"""

import argparse
import datetime
import os
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

FAILURES = []


def fail(message):
    FAILURES.append(message)
    print("FAIL: " + message, file=sys.stderr)


def check(condition, message):
    if not condition:
        fail(message)
    return condition


def expect_equal(actual, expected, what):
    return check(actual == expected, f"{what}: {actual!r}, expected {expected!r}")


# ------------------------------------------------------------- the bus side


def pump(seconds):
    """Lets the events that came be handled, for SECONDS."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while True:
        while context.iteration(False):
            pass
        if time.monotonic() >= end:
            return
        time.sleep(0.02)


def wait_for(condition, seconds, step=0.05):
    """Pumps events until CONDITION returns something true; returns it, or None."""
    end = time.monotonic() + seconds
    while True:
        pump(0)
        value = condition()
        if value:
            return value
        if time.monotonic() >= end:
            return None
        time.sleep(step)


def fresh(obj):
    """The object with nothing the client library kept of it: Qt sends no
    event for every state it changes (the field's "animated" among them)."""
    try:
        obj.clear_cache()
    except GLib.GError:
        pass
    return obj


def role(obj):
    return fresh(obj).get_role_name()


def states(obj):
    return {s.value_nick for s in fresh(obj).get_state_set().get_states()}


def children(obj):
    out = []
    for i in range(obj.get_child_count()):
        child = obj.get_child_at_index(i)
        if child is not None:
            out.append(child)
    return out


def descendants(obj, depth=0):
    for child in children(obj):
        yield child
        if depth < 25:
            yield from descendants(child, depth + 1)


def find(obj, role_name, name=None):
    for o in descendants(obj):
        try:
            if role(o) == role_name and (name is None or o.get_name() == name):
                return o
        except GLib.GError:
            continue
    return None


def labelled_by(obj):
    names = []
    for relation in obj.get_relation_set():
        if relation.get_relation_type() == Atspi.RelationType.LABELLED_BY:
            for i in range(relation.get_n_targets()):
                names.append(relation.get_target(i).get_name())
    return names


class Events:
    """Every event the field sends, with its description as it was read
    when the event came."""

    def __init__(self):
        self.all = []
        self.listener = Atspi.EventListener.new(self.heard)
        for kind in ("object:property-change:accessible-description", "object:property-change:accessible-name",
                     "object:state-changed", "focus:"):
            self.listener.register(kind)

    def heard(self, event):
        source = event.source
        try:
            if source.get_role_name() != "canvas":
                return
            described = fresh(source).get_description()
        except GLib.GError:
            return
        self.all.append((event.type, event.detail1, described))

    def since(self, mark):
        return self.all[mark:]

    def mark(self):
        return len(self.all)

    def descriptions(self, mark=0):
        return [d for (kind, _, d) in self.all[mark:] if kind == "object:property-change:accessible-description"]


# --------------------------------------------------------------- the player


# Events are read while waiting, never left to queue up: the description an
# event reports is read when it is handled.
def keys(*pressed):
    subprocess.run(["xdotool", "key", "--delay", "150", *pressed], check=False)
    pump(0.3)


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "40", text], check=False)
    pump(0.3)


def bring_to_front(pid):
    found = subprocess.run(["xdotool", "search", "--pid", str(pid), "--onlyvisible", "--name", "Veltrix"],
                           capture_output=True, text=True).stdout.split()
    if found:
        subprocess.run(["xdotool", "windowactivate", "--sync", found[0]], check=False,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        pump(0.3)


class Game:
    def __init__(self, program, work, locale):
        env = {k: v for k, v in os.environ.items() if k not in ("LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE")}
        env.update(locale)
        env.update({"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1", "QT_QPA_PLATFORM": "xcb",
                    "SDL_AUDIODRIVER": "dummy", "XDG_DATA_HOME": os.path.join(work, "data"),
                    "XDG_CONFIG_HOME": os.path.join(work, "config")})
        self.log = open(os.path.join(work, "game.log"), "w")
        # From its build folder, where its sounds are.
        self.process = subprocess.Popen([program], cwd=os.path.dirname(program), env=env,
                                        stdout=self.log, stderr=subprocess.STDOUT)
        self.app = wait_for(self.find_app, 20)
        if not self.app:
            raise SystemExit("FAIL: the game never showed up on the accessibility bus")
        self.frame = wait_for(lambda: find_top(self.app, "frame"), 10)
        if not self.frame:
            raise SystemExit("FAIL: the game's window never showed up on the accessibility bus")
        bring_to_front(self.process.pid)

    def find_app(self):
        desktop = Atspi.get_desktop(0)
        for app in children(desktop):
            try:
                if app.get_process_id() == self.process.pid:
                    return app
            except GLib.GError:
                continue
        return None

    def dialog(self, name, seconds=6):
        return wait_for(lambda: find_top(self.app, "dialog", name), seconds)

    def no_dialog(self, name, seconds=6):
        return wait_for(lambda: find_top(self.app, "dialog", name) is None, seconds)

    def quit(self):
        keys("alt+q")
        try:
            code = self.process.wait(10)
            check(code == 0, f"the game ended with status {code}")
        except subprocess.TimeoutExpired:
            fail("the game did not close from the menu")
            self.process.kill()


def find_top(app, role_name, name=None):
    """A window of the game that shows: the main window or a dialog."""
    for window in children(app):
        try:
            if role(window) == role_name and (name is None or window.get_name() == name) \
                    and "showing" in states(window):
                return window
        except GLib.GError:
            continue
    return None


# ------------------------------------------------------------------ checks

# What the window description and the translations give; the Game menu may
# hold more items after these, each of which must be named too.
CHINESE = {
    "bar": ["游戏(G)", "关于(A)", "退出(Q)"],
    "game": ["开始(N)", "", "音效", "允许过关", "", "储存进度(S)", "读取进度(R)", "", "暂停", "高分榜(H)"],
    "sound": ["开", "关"],
    "no game": "没有进行中的游戏",
    "playing": "得分：{}，第{}关，游戏进行中",
    "paused": "得分：{}，第{}关，已暂停",
    "over": "得分：{}，第{}关，游戏结束",
    "about": "关于", "home page": "主页:", "mail": "邮件:", "close": "关闭",
    "scores": "高分榜", "headers": ["名次", "名字", "得分", "关", "日期"], "name box": "你的名字",
    "ok": "确定", "cancel": "取消", "question": "本局得分 300，进入了高分榜！",
}
ENGLISH = {
    "bar": ["Game", "About", "Quit"],
    "game": ["Start", "", "Sound effects", "Allow level advance", "", "Save progress", "Load progress", "",
             "Pause", "High Scores"],
    "sound": ["On", "Off"],
    "no game": "No game",
    "playing": "Score {}, level {}, playing",
    "paused": "Score {}, level {}, paused",
    "over": "Score {}, level {}, game over",
    "about": "About", "home page": "Home page:", "mail": "E-mail:", "close": "Close",
}


def check_menus(game, words):
    bar = find(game.frame, "menu bar")
    if not check(bar is not None, "no menu bar"):
        return
    items = children(bar)
    expect_equal([i.get_name() for i in items], words["bar"], "the menu bar's items")
    for item in items:
        expect_equal(role(item), "menu item", f"the role of {item.get_name()!r}")
    menu = children(items[0])
    if not check(len(menu) == 1, "the Game item opens no menu"):
        return
    game_menu = menu[0]
    expect_equal(role(game_menu), "popup menu", "the Game menu's role")
    expect_equal(game_menu.get_name(), words["bar"][0], "the Game menu's name")
    entries = children(game_menu)
    known = len(words["game"])
    expect_equal([e.get_name() for e in entries[:known]], words["game"], "the Game menu's items")
    for entry in entries:
        name = entry.get_name()
        if role(entry) == "separator":
            check(name == "", f"a separator is named {name!r}")
            continue
        expect_equal(role(entry), "menu item", f"the role of {name!r}")
        check(name and "&" not in name, f"a Game menu item is named {name!r}")
    sound = entries[2]
    sound_menu = children(sound)
    if check(len(sound_menu) == 1, "the sound item opens no menu"):
        expect_equal(sound_menu[0].get_name(), words["game"][2], "the sound menu's name")
        switches = children(sound_menu[0])
        expect_equal([s.get_name() for s in switches], words["sound"], "the sound menu's items")
        expect_equal(["checked" in states(s) for s in switches], [True, False], "the sound items' checks")
    check("checked" in states(entries[3]), "level advance is not shown checked")


def check_field_at_rest(field, words):
    expect_equal(role(field), "canvas", "the field's role")
    expect_equal(field.get_name(), "Veltrix", "the field's name")
    expect_equal(field.get_description(), words["no game"], "the field's description before any game")
    found = states(field)
    check("focusable" in found, f"the field cannot take the focus: {sorted(found)}")
    check("focused" in found, f"the field does not hold the focus: {sorted(found)}")
    check("animated" not in found, "the field is animated before any game")


def check_about(game, words, home_page, mail):
    keys("alt+a")
    about = game.dialog(words["about"])
    if not check(about is not None, "no About box"):
        return
    links = [o for o in descendants(about) if role(o) == "link"]
    expect_equal(sorted(l.get_name() for l in links), sorted([home_page, mail]), "the About box's links")
    for link in links:
        which = words["home page"] if link.get_name() == home_page else words["mail"]
        expect_equal(labelled_by(link), [which], f"the label of the link {link.get_name()!r}")
        actions = [Atspi.Action.get_action_name(link, i) for i in range(Atspi.Action.get_n_actions(link))]
        expect_equal(actions, ["Press"], f"what the link {link.get_name()!r} does")
    close = find(about, "push button", words["close"])
    check(close is not None, "the About box has no button named " + words["close"])
    keys("Return")
    check(game.no_dialog(words["about"]), "the About box did not close")


class Grid:
    """A table through the AT-SPI Table interface."""

    def __init__(self, table):
        self.table = table

    def rows(self):
        return Atspi.Table.get_n_rows(self.table)

    def columns(self):
        return Atspi.Table.get_n_columns(self.table)

    def cell(self, row, column):
        return Atspi.Table.get_accessible_at(self.table, row, column)

    def header(self, column):
        return Atspi.Table.get_column_header(self.table, column)


def table_rows(table):
    grid = Grid(table)
    return [[grid.cell(r, c).get_name() for c in range(grid.columns())] for r in range(grid.rows())]


def check_table(dialog, words, expected_rows):
    table = find(dialog, "table")
    if not check(table is not None, "the high-score dialog holds no table"):
        return None
    expect_equal(table.get_name(), words["scores"], "the table's name")
    grid = Grid(table)
    expect_equal([grid.header(c).get_name() for c in range(grid.columns())], words["headers"],
                 "the table's column headers")
    expect_equal(table_rows(table), expected_rows, "the table's rows, cell by cell")
    for r in range(grid.rows()):
        for c in range(grid.columns()):
            expect_equal(role(grid.cell(r, c)), "table cell", f"the role of cell {r},{c}")
    check("focusable" in states(table), "the table cannot take the focus, so it cannot be read row by row")
    return table


def check_events(events, mark, expected, what):
    """The field's description changes since MARK are exactly EXPECTED, each
    read as the event came, and its name never changed."""
    expect_equal(events.descriptions(mark), expected, f"the field's description changes {what}")
    renamed = [e for e in events.since(mark) if e[0] == "object:property-change:accessible-name"]
    expect_equal(renamed, [], f"the field's name changes {what}")


def described(field, text):
    return lambda: fresh(field).get_description() == text


def play(game, events, field, words, saved_game):
    playing, paused, over = words["playing"], words["paused"], words["over"]

    # A new game runs from the start place up into the wall: 17 ticks, of
    # which only the last changes what the field says.
    mark = events.mark()
    keys("alt+g", "n")
    check(wait_for(described(field, playing.format(0, 1)), 5), "the new game is not described as running")
    check("animated" in states(field), "the running field is not animated")
    check("focused" in states(field), "the running field does not hold the focus")
    check(wait_for(described(field, over.format(0, 1)), 8), "the game's end is not described")
    pump(0.5)
    check("animated" not in states(field), "the ended game's field is still animated")
    check_events(events, mark, [playing.format(0, 1), over.format(0, 1)], "over a new game to its end")

    # A saved game that eats at its first tick and goes up to level 2: the
    # caption still shows the last game's numbers until then.
    mark = events.mark()
    keys("alt+g", "r")
    if not check(wait_for(lambda: find_top(game.app, "dialog"), 6), "no file dialog came up for the load"):
        return
    pump(0.5)
    keys("ctrl+a")
    type_text(saved_game)
    keys("Return")
    check(wait_for(described(field, playing.format(0, 2)), 6), "the level advance is not described")
    check_events(events, mark, [playing.format(0, 1), playing.format(0, 2)], "over a load and a level advance")

    # The pause and the resume.
    mark = events.mark()
    keys("p")
    check(wait_for(described(field, paused.format(0, 2)), 3), "the pause is not described")
    pump(1.0)  # several ticks' time: nothing comes while the game stands still
    check("animated" not in states(field), "the paused field is still animated")
    check_events(events, mark, [paused.format(0, 2)], "over a pause")
    mark = events.mark()
    keys("p")
    check(wait_for(described(field, playing.format(0, 2)), 3), "the resume is not described")
    check("animated" in states(field), "the resumed field is not animated")
    check("focused" in states(field), "the resumed field does not hold the focus")

    # Up into the wall again; the game reaches the high-score table.
    check(wait_for(described(field, over.format(0, 2)), 12), "the loaded game's end is not described")
    check_events(events, mark, [playing.format(0, 2), over.format(0, 2)], "over a resume and the game's end")


def check_name_question(game, words):
    question = game.dialog(words["scores"], 8)
    if not check(question is not None, "no name question came up at the game's end"):
        return False
    box = find(question, "text")
    if check(box is not None, "the name question has no text box"):
        expect_equal(box.get_name(), words["name box"], "the name box's name")
        labels = labelled_by(box)
        check(len(labels) == 1 and labels[0].startswith(words["question"]),
              f"the name box is labelled by {labels!r}")
        check("focused" in states(box), "the name box does not hold the focus")
    for button in (words["ok"], words["cancel"]):
        check(find(question, "push button", button) is not None, f"the name question has no button {button!r}")
    keys("ctrl+a")
    type_text("Reader")
    keys("Return")
    return True


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("work")
    parser.add_argument("--english", action="store_true")
    parser.add_argument("--home-page", required=True)
    parser.add_argument("--mail", required=True)
    args = parser.parse_args()

    events = Events()
    words = ENGLISH if args.english else CHINESE
    locale = {"LANG": "en_US.UTF-8"} if args.english else {"LANG": "zh_CN.UTF-8"}
    game = Game(args.program, args.work, locale)
    try:
        check_menus(game, words)
        field = find(game.frame, "canvas")
        if field is None:
            raise SystemExit("FAIL: the window holds no canvas for the field")
        check_field_at_rest(field, words)
        check_about(game, words, args.home_page, args.mail)
        bring_to_front(game.process.pid)

        if args.english:
            mark = events.mark()
            keys("alt+g", "t")
            check(wait_for(described(field, words["playing"].format(0, 1)), 5),
                  "the new game is not described as running")
            check(wait_for(described(field, words["over"].format(0, 1)), 8), "the game's end is not described")
            check_events(events, mark, [words["playing"].format(0, 1), words["over"].format(0, 1)],
                         "over a new game to its end")
        else:
            keys("alt+g", "h")
            table = game.dialog(words["scores"])
            if check(table is not None, "the Game menu's 高分榜 showed no table"):
                check_table(table, words, [["1", "Ada", "500", "3", "2026-12-01"], ["2", "Bo", "100", "1", "2026-12-02"]])
                keys("Escape")
                check(game.no_dialog(words["scores"]), "the high-score table did not close")
            bring_to_front(game.process.pid)
            play(game, events, field, words, os.path.join(args.work, "level-up.savl"))
            if check_name_question(game, words):
                today = datetime.date.today().isoformat()
                table = wait_for(lambda: (lambda d: d if d and find(d, "table") else None)(
                    find_top(game.app, "dialog", words["scores"])), 6)
                if check(table is not None, "the table did not show after the name"):
                    shown = check_table(table, words, [["1", "Ada", "500", "3", "2026-12-01"],
                                                       ["2", "Reader", "300", "2", today],
                                                       ["3", "Bo", "100", "1", "2026-12-02"]])
                    if shown is not None:
                        # The reader starts on the game just entered.
                        check("focused" in states(Grid(shown).cell(1, 0)) or "focused" in states(shown),
                              "the table does not hold the focus")
                    keys("Return")
                    check(game.no_dialog(words["scores"]), "the high-score table did not close")
            bring_to_front(game.process.pid)
        game.quit()
    finally:
        if game.process.poll() is None:
            game.process.kill()
            game.process.wait()
        print("the field's events:", file=sys.stderr)
        for event in events.all:
            print("  ", event, file=sys.stderr)

    if FAILURES:
        print(f"{len(FAILURES)} failure(s)", file=sys.stderr)
        return 1
    print("screen reader test passed" + (" (English)" if args.english else ""))
    return 0


if __name__ == "__main__":
    sys.exit(main())
