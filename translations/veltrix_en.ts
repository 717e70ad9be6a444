<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>AboutDialog</name>
    <message>
        <source>关于</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Veltrix(多媒体版)</source>
        <translation>Veltrix (Multimedia Edition)</translation>
    </message>
    <message>
        <source>(Ver $V$)</source>
        <translation>(Ver $V$)</translation>
    </message>
    <message>
        <source>主页:</source>
        <translation>Home page:</translation>
    </message>
    <message>
        <source>邮件:</source>
        <translation>E-mail:</translation>
    </message>
    <message>
        <source>玩法:
    方向键控制小蛇移动，小蛇不能撞墙，也

    不能碰到自己的身体。</source>
        <translation>How to play:
    Steer the serpent with the arrow keys. It
    must not hit the walls or touch its own
    body.</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>Captions</name>
    <message>
        <source>Veltrix(多媒体版)    得分:0    第1关</source>
        <translation>Veltrix (Multimedia Edition)    Score: 0    Level 1</translation>
    </message>
    <message>
        <source>Veltrix(DirectX版)    得分：%1    第%2关</source>
        <translation>Veltrix (DirectX Edition)    Score: %1    Level %2</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>用法：veltrix [进度文件]
启动 Veltrix 贪吃蛇游戏；给出进度文件（.savl）时，读取该进度并继续游戏。

  --help     显示本说明并退出
  --version  显示版本并退出
</source>
        <translation>Usage: veltrix [SAVED-GAME]
Starts the Veltrix serpent game; given a saved game (.savl), loads it and plays on.

  --help     show this help and exit
  --version  show the version and exit
</translation>
    </message>
    <message>
        <source>veltrix：只能读取一个进度文件，多余的是“%1”（见 veltrix --help）
</source>
        <translation>veltrix: only one saved game can be loaded; “%1” is one too many (see veltrix --help)
</translation>
    </message>
    <message>
        <source>veltrix：无法识别的选项“%1”（见 veltrix --help）
</source>
        <translation>veltrix: unknown option “%1” (see veltrix --help)
</translation>
    </message>
</context>
<context>
    <name>ControlsDialog</name>
    <message>
        <source>按键设置</source>
        <translation>Controls</translation>
    </message>
    <message>
        <source>选中一个动作，按“添加按键”，再按下要给它的键。</source>
        <translation>Select an action, press “Add Key”, then press the key to give it.</translation>
    </message>
    <message>
        <source>添加按键(&amp;A)</source>
        <translation>&amp;Add Key</translation>
    </message>
    <message>
        <source>删除按键(&amp;R)</source>
        <translation>&amp;Remove Key</translation>
    </message>
    <message>
        <source>恢复默认(&amp;D)</source>
        <translation>Restore &amp;Defaults</translation>
    </message>
    <message>
        <source>请按下要给“%1”的键……</source>
        <translation>Press the key for “%1”…</translation>
    </message>
    <message>
        <source>“%1”不能选用：%2</source>
        <translation>“%1” cannot be chosen: %2</translation>
    </message>
    <message>
        <source>“%1”已从“%2”移到“%3”。</source>
        <translation>“%1” has moved from “%2” to “%3”.</translation>
    </message>
    <message>
        <source>“%1”用于“%2”。</source>
        <translation>“%1” now means “%2”.</translation>
    </message>
    <message>
        <source>“%1”不再用于“%2”。</source>
        <translation>“%1” no longer means “%2”.</translation>
    </message>
    <message>
        <source>已恢复默认按键。</source>
        <translation>The default keys are back.</translation>
    </message>
</context>
<context>
    <name>ErrorBox</name>
    <message>
        <source>Unknown error</source>
        <translation>Unknown error</translation>
    </message>
</context>
<context>
    <name>Field</name>
    <message>
        <source>没有进行中的游戏</source>
        <translation>No game</translation>
    </message>
    <message>
        <source>得分：%1，第%2关，游戏进行中</source>
        <translation>Score %1, level %2, playing</translation>
    </message>
    <message>
        <source>得分：%1，第%2关，已暂停</source>
        <translation>Score %1, level %2, paused</translation>
    </message>
    <message>
        <source>得分：%1，第%2关，游戏结束</source>
        <translation>Score %1, level %2, game over</translation>
    </message>
    <message>
        <source>得分：%1，第%2关，游戏已停止</source>
        <translation>Score %1, level %2, stopped</translation>
    </message>
</context>
<context>
    <name>FileErrors</name>
    <message>
        <source>File not found</source>
        <translation>File not found</translation>
    </message>
    <message>
        <source>Invalid filename</source>
        <translation>Invalid filename</translation>
    </message>
    <message>
        <source>Too many open files</source>
        <translation>Too many open files</translation>
    </message>
    <message>
        <source>File access denied</source>
        <translation>File access denied</translation>
    </message>
    <message>
        <source>Disk full</source>
        <translation>Disk full</translation>
    </message>
    <message>
        <source>Invalid numeric input</source>
        <translation>Invalid numeric input</translation>
    </message>
    <message>
        <source>I/O error %1</source>
        <translation>I/O error %1</translation>
    </message>
    <message>
        <source>%1。新的内容另存为 %2</source>
        <translation>%1. The new contents were kept as %2</translation>
    </message>
</context>
<context>
    <name>GameSurface</name>
    <message>
        <source>无法创建绘图表面</source>
        <translation>Cannot create the drawing surface</translation>
    </message>
</context>
<context>
    <name>HighScores</name>
    <message>
        <source>高分榜文件此刻无法读取（%1）：
%2
文件保持原样。本次运行先显示上次读到的高分榜，新的成绩留到下次写入高分榜时一并写入。</source>
        <translation>The high-score file cannot be read just now (%1):
%2
It stays as it is. For now the game shows the table as it last read it, and new rows wait for the next write of the table.</translation>
    </message>
    <message>
        <source>另一个正在运行的 Veltrix 占用高分榜文件，等了几秒仍未让出：
%1
%2</source>
        <translation>Another running copy of Veltrix has held the high-score file for several seconds:
%1
%2</translation>
    </message>
    <message>
        <source>这局的成绩先留在本次运行中，下次写入高分榜时一并写入。</source>
        <translation>This game&apos;s row is kept and goes into the file with the next change of the table while Veltrix runs.</translation>
    </message>
    <message>
        <source>高分榜没有清空。</source>
        <translation>The table was not emptied.</translation>
    </message>
    <message>
        <source>高分榜文件不见了；一次没有写完的保存留下了它的内容：
%1
高分榜已从中取回。</source>
        <translation>The high-score file was missing; a save that could not finish had kept its contents:
%1
The table has been taken back from it.</translation>
    </message>
    <message>
        <source>高分榜文件已损坏或无法读取，已改名保存为：
%1
高分榜从空白重新开始。</source>
        <translation>The high-score file is damaged or cannot be read. It has been kept under a new name:
%1
The high-score table starts empty.</translation>
    </message>
    <message>
        <source>高分榜文件已损坏或无法读取，也无法改名：
%1
它保持原样；本次运行的成绩不会写入文件。</source>
        <translation>The high-score file is damaged or cannot be read, and it cannot be renamed:
%1
It stays as it is; the scores of this run will not be written to it.</translation>
    </message>
</context>
<context>
    <name>HighScoresDialog</name>
    <message>
        <source>高分榜</source>
        <translation>High Scores</translation>
    </message>
    <message>
        <source>名次</source>
        <translation>Rank</translation>
    </message>
    <message>
        <source>名字</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>得分</source>
        <translation>Points</translation>
    </message>
    <message>
        <source>关</source>
        <translation>Level</translation>
    </message>
    <message>
        <source>日期</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>还没有成绩。</source>
        <translation>No scores yet.</translation>
    </message>
    <message>
        <source>清空</source>
        <translation>Empty</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>确定要清空高分榜吗？所有成绩都将删除。</source>
        <translation>Empty the high-score table? All scores will be deleted.</translation>
    </message>
</context>
<context>
    <name>KeyNames</name>
    <message>
        <source>左方向键</source>
        <translation>Left Arrow</translation>
    </message>
    <message>
        <source>右方向键</source>
        <translation>Right Arrow</translation>
    </message>
    <message>
        <source>上方向键</source>
        <translation>Up Arrow</translation>
    </message>
    <message>
        <source>下方向键</source>
        <translation>Down Arrow</translation>
    </message>
    <message>
        <source>空格键</source>
        <translation>Space</translation>
    </message>
    <message>
        <source>回车键</source>
        <translation>Enter</translation>
    </message>
    <message>
        <source>退格键</source>
        <translation>Backspace</translation>
    </message>
    <message>
        <source>制表键</source>
        <translation>Tab</translation>
    </message>
    <message>
        <source>暂停键</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>大写锁定键</source>
        <translation>Caps Lock</translation>
    </message>
    <message>
        <source>数字锁定键</source>
        <translation>Num Lock</translation>
    </message>
    <message>
        <source>滚动锁定键</source>
        <translation>Scroll Lock</translation>
    </message>
    <message>
        <source>截屏键</source>
        <translation>Print Screen</translation>
    </message>
    <message>
        <source>菜单键</source>
        <translation>Menu</translation>
    </message>
    <message>
        <source>插入键</source>
        <translation>Insert</translation>
    </message>
    <message>
        <source>删除键</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Home 键</source>
        <translation>Home</translation>
    </message>
    <message>
        <source>End 键</source>
        <translation>End</translation>
    </message>
    <message>
        <source>向上翻页键</source>
        <translation>Page Up</translation>
    </message>
    <message>
        <source>向下翻页键</source>
        <translation>Page Down</translation>
    </message>
    <message>
        <source>左 Shift 键</source>
        <translation>Left Shift</translation>
    </message>
    <message>
        <source>右 Shift 键</source>
        <translation>Right Shift</translation>
    </message>
    <message>
        <source>左 Ctrl 键</source>
        <translation>Left Ctrl</translation>
    </message>
    <message>
        <source>右 Ctrl 键</source>
        <translation>Right Ctrl</translation>
    </message>
    <message>
        <source>左 Alt 键</source>
        <translation>Left Alt</translation>
    </message>
    <message>
        <source>右 Alt 键</source>
        <translation>Right Alt</translation>
    </message>
    <message>
        <source>左徽标键</source>
        <translation>Left Windows logo key</translation>
    </message>
    <message>
        <source>右徽标键</source>
        <translation>Right Windows logo key</translation>
    </message>
    <message>
        <source>Esc 键</source>
        <translation>Esc</translation>
    </message>
    <message>
        <source>小键盘回车键</source>
        <translation>Keypad Enter</translation>
    </message>
    <message>
        <source>小键盘 %1</source>
        <translation>Keypad %1</translation>
    </message>
    <message>
        <source>字母 %1（印着它的任何键）</source>
        <translation>The letter %1 (whichever key shows it)</translation>
    </message>
    <message>
        <source>左</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>右</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>上</source>
        <translation>Up</translation>
    </message>
    <message>
        <source>下</source>
        <translation>Down</translation>
    </message>
    <message>
        <source>暂停</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>游戏无法按位置认出这个键，不能选用。</source>
        <translation>the game cannot tell this key by its place on the keyboard.</translation>
    </message>
    <message>
        <source>Shift、Ctrl、徽标键和锁定键只改变别的键，不能选用。</source>
        <translation>Shift, Ctrl, the Windows logo keys and the lock keys only change other keys.</translation>
    </message>
    <message>
        <source>Alt 和 F10 用来打开菜单，不能选用。</source>
        <translation>Alt and F10 open the menu.</translation>
    </message>
    <message>
        <source>按住 Alt 的键用来打开菜单项，不能选用；请不按 Alt 再按一次。</source>
        <translation>keys held with Alt open the menus; press the key again without Alt.</translation>
    </message>
    <message>
        <source>F11 用来切换全屏，Esc 用来退出全屏和关闭对话框，不能选用。</source>
        <translation>F11 switches full screen on and off, and Esc leaves full screen and closes dialogs.</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Veltrix(多媒体版)    得分:0    第1关</source>
        <translation>Veltrix (Multimedia Edition)    Score: 0    Level 1</translation>
    </message>
    <message>
        <source>游戏(&amp;G)</source>
        <translation>&amp;Game</translation>
    </message>
    <message>
        <source>音效</source>
        <translation>Sound effects</translation>
    </message>
    <message>
        <source>开始(&amp;N)</source>
        <translation>S&amp;tart</translation>
    </message>
    <message>
        <source>开</source>
        <translation>On</translation>
    </message>
    <message>
        <source>关</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>允许过关</source>
        <translation>Allow level advance</translation>
    </message>
    <message>
        <source>储存进度(&amp;S)</source>
        <translation>&amp;Save progress</translation>
    </message>
    <message>
        <source>读取进度(&amp;R)</source>
        <translation>&amp;Load progress</translation>
    </message>
    <message>
        <source>关于(&amp;A)</source>
        <translation>&amp;About</translation>
    </message>
    <message>
        <source>退出(&amp;Q)</source>
        <translation>&amp;Quit</translation>
    </message>
    <message>
        <source>暂停</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>高分榜(&amp;H)</source>
        <translation>&amp;High Scores</translation>
    </message>
    <message>
        <source>全屏(&amp;F)</source>
        <translation>&amp;Full Screen</translation>
    </message>
    <message>
        <source>按键设置(&amp;C)…</source>
        <translation>&amp;Controls…</translation>
    </message>
</context>
<context>
    <name>Pause</name>
    <message>
        <source>暂停</source>
        <translation>Paused</translation>
    </message>
</context>
<context>
    <name>PlayerSettings</name>
    <message>
        <source>设置文件已损坏或无法读取，已改名保存为：
%1
按键恢复为默认设置。</source>
        <translation>The settings file is damaged or cannot be read. It has been kept under a new name:
%1
The keys are back to their defaults.</translation>
    </message>
    <message>
        <source>设置文件已损坏或无法读取，也无法改名：
%1
它保持原样；本次运行使用默认按键，按键设置不会写入文件。</source>
        <translation>The settings file is damaged or cannot be read, and it cannot be renamed:
%1
It stays as it is; this run uses the default keys, and a choice of keys will not be written to it.</translation>
    </message>
    <message>
        <source>设置文件此刻无法读取（%1）：
%2
文件保持原样，本次运行沿用已有的按键。</source>
        <translation>The settings file cannot be read just now (%1):
%2
It stays as it is, and the keys stay as they were.</translation>
    </message>
    <message>
        <source>另一个正在运行的 Veltrix 占用设置文件，等了几秒仍未让出：
%1
新的按键只用于本次运行。</source>
        <translation>Another running copy of Veltrix has held the settings file for several seconds:
%1
The new keys count for this run only.</translation>
    </message>
</context>
<context>
    <name>SavedGameDialogs</name>
    <message>
        <source>savl (*.savl)</source>
        <translation>Saved games (*.savl)</translation>
    </message>
</context>
<context>
    <name>ScoreNameDialog</name>
    <message>
        <source>高分榜</source>
        <translation>High Scores</translation>
    </message>
    <message>
        <source>本局得分 %1，进入了高分榜！
请输入你的名字：</source>
        <translation>This game scored %1 points and made the high-score table!
Please enter your name:</translation>
    </message>
    <message>
        <source>名字不能只有空格。</source>
        <translation>The name cannot be only spaces.</translation>
    </message>
    <message>
        <source>你的名字</source>
        <translation>Your name</translation>
    </message>
</context>
<context>
    <name>SpriteSet</name>
    <message>
        <source>无法载入游戏图片 %1（%2）</source>
        <translation>Cannot load the game picture %1 (%2)</translation>
    </message>
    <message>
        <source>无法准备游戏图片 %1</source>
        <translation>Cannot prepare the game picture %1</translation>
    </message>
</context>
</TS>
