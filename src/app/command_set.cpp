/*
 * Builds one QAction for each row of kCommands, then lays those same actions into the menu bar
 * from kMenus and into the command bar from kBar. The constructor has to run first, because it
 * fills actions_, which BuildMenus, BuildBar, Sync and RunBarCaption all read through Action.
 * Whether a command is reached from a menu item or from a bar button, it ends in the run callback
 * with its Command. Sync writes enabled and checked states onto the actions only. Menu items show
 * those states directly, and bar buttons copy them through a mirror tied to each action's changed
 * signal.
 */
#include "app/command_set.h"

#include "app/icons.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

#include <initializer_list>

namespace lanqing {

namespace {

// One row per command: which command it is, the action's object name, its menu text, its keys and
// whether it carries a check mark.
struct CommandEntry
{
    Command command;
    const char* name;
    const char* caption;
    // Keys, the one shown in the menu first. Where a command has no key of
    // its own, the desktop's usual one (Ctrl+S, Ctrl+Z, F1…) serves.
    const char* shortcut;
    // Only rows marked checkable get their check mark written by Sync; the others only have their
    // enabled state set.
    bool checkable;
};

// clang-format off
constexpr CommandEntry kCommands[] = {
    {Command::New, "Menu_File_New", "新建图像", "Ctrl+N", false},
    {Command::Open, "Menu_File_Open", "打开文件", "Ctrl+O", false},
    {Command::Save, "Menu_File_Save", "保存图像", "Ctrl+S", false},
    {Command::SaveAs, "Menu_File_SaveAs", "另存为…", "Ctrl+Shift+S", false},
    {Command::Print, "Menu_File_Print", "打印…", "Ctrl+P", false},
    {Command::PrintPreview, "Menu_File_PrintPreview", "打印预览…", nullptr, false},
    {Command::Exit, "Menu_File_Exit", "退出", nullptr, false},
    {Command::Undo, "Menu_Edit_Undo", "取消", "Ctrl+Z", false},
    {Command::Redo, "Menu_Edit_Redo", "重复", "Ctrl+Y, Ctrl+Shift+Z", false},
    {Command::Copy, "Menu_Edit_Copy", "复制", "Ctrl+C", false},
    {Command::Cut, "Menu_Edit_Cut", "剪切", "Ctrl+X", false},
    {Command::Paste, "Menu_Edit_Paster", "粘贴", "Ctrl+V", false},
    {Command::Delete, "Menu_Edit_Del", "删除", "Del", false},
    {Command::FlipH, "Menu_Rot_Sp", "水平翻转", nullptr, false},
    {Command::FlipV, "Menu_Rot_Sz", "竖直翻转", nullptr, false},
    {Command::Cw30, "Menu_Rot_Nss", "顺时针转30度", nullptr, false},
    {Command::Cw45, "Menu_Rot_Nsw", "顺时针转45度", nullptr, false},
    {Command::Cw60, "Menu_Rot_Nsl", "顺时针转60度", nullptr, false},
    {Command::Cw90, "Menu_Rot_Njs", "顺时针转90度", nullptr, false},
    {Command::Ccw30, "Menu_Rot_Nls", "逆时针转30度", nullptr, false},
    {Command::Ccw45, "Menu_Rot_Nlw", "逆时针转45度", nullptr, false},
    {Command::Ccw60, "Menu_Rot_Nll", "逆时针转60度", nullptr, false},
    {Command::Ccw90, "Menu_Rot_Nlj", "逆时针转90度", nullptr, false},
    {Command::Cw1, "Menu_Rot_S", "顺时针微调1度", nullptr, false},
    {Command::Ccw1, "Menu_Rot_Z", "逆时针微调1度", nullptr, false},
    {Command::Guides, "Menu_Tools_Line", "辅助线", nullptr, true},
    {Command::Hatch, "Menu_Tools_BGLine", "背景底纹", nullptr, true},
    {Command::Font, "Menu_Tools_Font", "字体", nullptr, false},
    {Command::ForeColor, "Menu_Tools_Forcolor", "前景色", nullptr, true},
    {Command::CanvasSize, "Menu_Tools_CanvasSize", "画布大小…", nullptr, false},
    {Command::DesktopShortcut, "Menu_Tools_SetIconOnDeskTop", "桌面快捷图标", nullptr, false},
    {Command::Palette0, "Menu_View_cy", "常用图形", nullptr, true},
    {Command::Palette1, "Menu_View_xz", "电场磁场", nullptr, true},
    {Command::Palette2, "Menu_View_fh", "立体几何", nullptr, true},
    {Command::Palette3, "Menu_View_hs", "综合图形", nullptr, true},
    {Command::Help, "Menu_Help_help", "软件说明", "F1", false},
    {Command::WebSite, "Menu_Help_web", "检查更新", nullptr, false},
    {Command::MailMe, "Menu_Help_MailME", "与我联系", nullptr, false},
    {Command::LeaveMessage, "Menu_Help_LiuYan", "给我留言", nullptr, false},
    {Command::About, "Menu_Help_about", "关于", nullptr, false},
    {Command::ZoomIn, "Menu_Zoom_In", "放大", "Ctrl+=, Ctrl++", false},
    {Command::ZoomOut, "Menu_Zoom_Out", "缩小", "Ctrl+-", false},
    {Command::ActualSize, "Menu_Zoom_Actual", "实际大小", "Ctrl+0", false},
    {Command::FitWindow, "Menu_Zoom_Fit", "适合窗口", nullptr, false},
    {Command::PixelGrid, "Menu_Zoom_Grid", "像素网格", nullptr, true},
    {Command::StepList, "Menu_Tools_Steps", "步骤", nullptr, true},
};
// clang-format on

// A separator in the menu and bar tables.
constexpr Command kSep = Command::Count;

// One top-level menu: its object name, its caption with the mnemonic, and its items in order, with
// kSep standing for a separator. Each listed command needs a row in kCommands, or Action hands
// back the empty slot of actions_.
struct MenuEntry
{
    const char* name;
    const char* caption;
    std::initializer_list<Command> items;
};

// Menus join the bar in this order. A command may sit here and in kBar at once, since both places
// use the one action.
const MenuEntry kMenus[] = {
    {"Menu_File",
     "文件(&F)",
     {Command::New, Command::Open, Command::Save, Command::SaveAs, kSep, Command::Print,
      Command::PrintPreview, kSep, Command::Exit}},
    {"Menu_Edit",
     "编辑(&E)",
     {Command::Undo, Command::Redo, kSep, Command::Copy, Command::Cut, Command::Paste,
      Command::Delete}},
    {"Menu_Rot",
     "旋转",
     {Command::FlipH, Command::FlipV, kSep, Command::Cw30, Command::Cw45, Command::Cw60,
      Command::Cw90, kSep, Command::Ccw30, Command::Ccw45, Command::Ccw60, Command::Ccw90, kSep,
      Command::Cw1, Command::Ccw1}},
    {"Menu_Tools",
     "设置(&S)",
     {Command::Guides, Command::Hatch, Command::StepList, kSep, Command::Font, Command::ForeColor,
      Command::CanvasSize, kSep, Command::DesktopShortcut}},
    {"Menu_View",
     "作图(&V)",
     {Command::Palette0, kSep, Command::Palette1, Command::Palette2, Command::Palette3}},
    {"Menu_Zoom",
     "视图",
     {Command::ZoomIn, Command::ZoomOut, Command::ActualSize, Command::FitWindow, kSep,
      Command::PixelGrid}},
    {"Menu_Help",
     "帮助(&H)",
     {Command::Help, kSep, Command::WebSite, Command::MailMe, Command::LeaveMessage, kSep,
      Command::About}},
};

struct BarEntry
{
    const char* caption; // nullptr: a separator
    Command command;
    // What the two characters under the picture stand for, with the key.
    const char* tooltip;
};

// Buttons from left to right; a row with a null caption becomes a separator. The captions are also
// the keys RunBarCaption searches, so if two rows shared a caption, the first row's command would
// run for both.
constexpr BarEntry kBar[] = {
    {nullptr, kSep, nullptr},
    {"新建", Command::New, "新建图像（Ctrl+N）"},
    {"打开", Command::Open, "打开图像文件（Ctrl+O）"},
    {"保存", Command::Save, "保存图像（Ctrl+S）"},
    {nullptr, kSep, nullptr},
    {"取消", Command::Undo, "取消上一步（Ctrl+Z）"},
    {"重复", Command::Redo, "重复取消了的一步（Ctrl+Y）"},
    {"复制", Command::Copy, "复制选取的图块（Ctrl+C）"},
    {"粘贴", Command::Paste, "粘贴剪贴板上的图像（Ctrl+V）"},
    {"删除", Command::Delete, "删除选取的图块（Del）"},
    {nullptr, kSep, nullptr},
    {"平翻", Command::FlipH, "把选取的图块左右翻转"},
    {"竖翻", Command::FlipV, "把选取的图块上下翻转"},
    {"顺转", Command::Cw1, "把选取的图块顺时针转1°"},
    {"逆转", Command::Ccw1, "把选取的图块逆时针转1°"},
    {nullptr, kSep, nullptr},
    {"辅助", Command::Guides, "显示或隐藏跟随鼠标的辅助线"},
    {"底纹", Command::Hatch, "显示或隐藏背景底纹（不保存在图中）"},
    {"颜色", Command::ForeColor, "打开或关闭前景色面板"},
    {"步骤", Command::StepList, "显示或隐藏步骤列表：选一步可修改或删除"},
    {nullptr, kSep, nullptr},
    {"常用", Command::Palette0, "常用图形"},
    {"电磁", Command::Palette1, "电场磁场"},
    {"立几", Command::Palette2, "立体几何"},
    {"综合", Command::Palette3, "综合图形"},
};

} // namespace

// The actions are children of window and so live as long as it does; the set is a child of window
// too. A Command with no row in kCommands keeps a null slot in actions_.
CommandSet::CommandSet(QWidget* window, std::function<void(Command)> run) : QObject(window)
{
    for (const CommandEntry& e : kCommands) {
        auto* action = new QAction(QString::fromUtf8(e.caption), window);
        action->setObjectName(QString::fromLatin1(e.name));
        action->setCheckable(e.checkable);
        if (e.shortcut) {
            QList<QKeySequence> keys;
            // Splits on comma and space: "Ctrl+Y, Ctrl+Shift+Z" gives two keys. setShortcuts makes
            // the first of them the primary key, the one the menu shows.
            for (const QString& key : QString::fromLatin1(e.shortcut).split(QStringLiteral(", ")))
                keys << QKeySequence(key);
            action->setShortcuts(keys);
        }
        const Command c = e.command;
        // Each lambda keeps its own copy of run and of its command, so every action reports the
        // command of its own row.
        connect(action, &QAction::triggered, this, [run, c] { run(c); });
        // Indexed by the command's numeric value, the same index Action reads back.
        actions_[static_cast<std::size_t>(c)] = action;
    }
}

// Adds the shared actions themselves, so each menu item follows its action's enabled and checked
// state with no further code.
void CommandSet::BuildMenus(QMenuBar* bar) const
{
    for (const MenuEntry& m : kMenus) {
        QMenu* menu = bar->addMenu(QString::fromUtf8(m.caption));
        menu->setObjectName(QString::fromLatin1(m.name));
        for (Command c : m.items) {
            if (c == kSep)
                menu->addSeparator();
            else
                menu->addAction(Action(c));
        }
    }
}

// The buttons are not given their actions as default actions, which would take over their text and
// tooltip. Each keeps its short bar caption and tooltip, and takes its state from the action
// through mirror.
QToolBar* CommandSet::BuildBar(QWidget* parent)
{
    auto* bar = new QToolBar(parent);
    bar->setObjectName(QStringLiteral("Tbar"));
    bar->setIconSize(QSize(16, 16));
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    for (const BarEntry& e : kBar) {
        if (!e.caption) {
            bar->addSeparator();
            continue;
        }
        QAction* action = Action(e.command);
        auto* button = new QToolButton(bar);
        button->setText(QString::fromUtf8(e.caption));
        button->setToolTip(QString::fromUtf8(e.tooltip));
        button->setIcon(CommandIcon(e.command));
        button->setIconSize(QSize(16, 16));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setAutoRaise(true);
        // Only buttons whose action is checkable can show a pressed state.
        button->setCheckable(action->isCheckable());
        button->setFocusPolicy(Qt::NoFocus);
        // Nineteen buttons must fit the narrowest window: as wide as the caption.
        button->setFixedWidth(button->fontMetrics().horizontalAdvance(button->text()) + 6);
        // Copies the action's enabled and checked state onto the button. It runs once now for the
        // starting state, and again on every change the action reports.
        auto mirror = [button, action] {
            button->setEnabled(action->isEnabled());
            button->setChecked(action->isChecked());
        };
        mirror();
        connect(action, &QAction::changed, button, mirror);
        // The click has toggled a check button's look already; the command decides it.
        connect(button, &QToolButton::clicked, this, [this, button, mirror] {
            RunBarCaption(button->text());
            mirror();
        });
        bar->addWidget(button);
    }
    return bar;
}

// Asks states about every command in kCommands. Any change set here fires the action's changed
// signal, which also updates the matching bar button.
void CommandSet::Sync(const CommandStates& states)
{
    for (const CommandEntry& e : kCommands) {
        QAction* action = Action(e.command);
        action->setEnabled(states.Enabled(e.command));
        if (e.checkable)
            action->setChecked(states.Checked(e.command));
    }
}

// Searches kBar in order and skips separators. A caption that matches no row runs nothing and
// returns false.
bool CommandSet::RunBarCaption(const QString& caption)
{
    for (const BarEntry& e : kBar) {
        if (e.caption && caption == QString::fromUtf8(e.caption)) {
            Action(e.command)->trigger();
            return true;
        }
    }
    return false;
}

} // namespace lanqing
