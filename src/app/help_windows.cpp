/*
 * Builds the two modeless help dialogs. One shows a usage guide, a contact box and a version
 * history; the other shows six labelled lines, of which the last four are clickable. Each kind is
 * kept to one window by a function-local QPointer. ShowOnly fills that pointer on first use, and
 * Qt clears it when the window, deleted on close, goes away. The guide window's three texts come
 * from static functions built from kUsage, kHistory and the maker's details, so they can be read
 * without opening the window.
 */
#include "app/help_windows.h"

#include "accessories/maker_info.h"
#include "app/clickable_label.h"
#include "app/icons.h"
#include "app/satellite_look.h"
#include "platform/shell.h"

#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>
#include <functional>

namespace lanqing {

namespace {

constexpr Colour kGrey = 0x00C0C0C0;
constexpr Colour kLinkBlue = 0x00C00000;
// CustomizeWindowHint drops the default decorations so that only the title and the close button
// listed here appear.
constexpr Qt::WindowFlags kToolWindow =
    Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

struct Release
{
    const char* heading;
    std::initializer_list<const char*> items;
};

// Newest first. An item with a line break continues on the next line.
const Release kHistory[] = {
    {"2.00版更新内容",
     {"重写了作图程序的内核函数，在保证作图流畅\n的条件下，尽量消除图形的锯齿。",
      "增加了几个常用的功能。"}},
    {"1.60版更新内容",
     {"对操作界面作调整", "优化系统资源利用", "增加图片背景底纹设置功能", "增加链接网上留言本功能",
      "增加几个作图功能", "修正复制图片时多出一部分问题", "数字输入框内不可输入字母",
      "加快移动图片的速度", "增加上下左右键移动选取图形功能"}},
    {"1.50版更新内容",
     {"把操作菜单稍作修改，这样操作更方便一些", "增加了高中物理中一些固定的图形",
      "增加了一些实验器材的实物图", "增加了闭合图形的填充功能"}},
    {"1.18版更新内容",
     {"颜色面板改小一点", "选择面板控件占用系统资源更少", "增加访问主页、邮件的功能",
      "将取消等按钮按能否使用作处理"}},
    {"1.17版更新内容",
     {"修正打字工具栏字体控制功能", "颜色可以随心换，填充色即前景色",
      "把螺旋线内部的虚线改换成实线", "将字体设置按钮换成辅助线显示按钮",
      "增加了画子弹或铅笔的功能"}},
    {"1.16版更新内容",
     {"修正了画图时所见即所得功能的挪移现象", "辅助虚线可设置为不可见", "增加画变压器的功能"}},
    {"1.15版更新内容",
     {"增加了辅助线的功能", "对螺线管的坚直方向作图稍作修改", "对坐标刻度进行了修改",
      "再次对螺线管作了修正"}},
    {"1.12版更新内容",
     {"增加画竖直方向正弦图像的功能", "按CTRL键拖动选取图像时进行复制", "画正弦图像时可以设置个数",
      "作图时显示出图形的宽和高功能"}},
    {"1.11版更新内容:",
     {"增加了画砝码和挂钩的功能", "修正不能删除选取部分的错误", "增加了画螺线管的功能"}},
    {"1.10.0026版更新内容：",
     {"修正移动图像时会擦除未选择部分错误", "修正删除图像时会删除未选择部分错误",
      "增加画水平与竖直方向距离箭头功能"}},
};

// What a newcomer needs first; the README's "使用方法" holds the same lines.
const char* const kUsage[] = {
    "使用方法：",
    "1．在“常用”“电磁”“立几”“综合”中选一组图形，单击图形按钮，再在画布上按住左键"
    "拖动，松开后图形留在图中。",
    "2．圆、椭圆、同心圆和圆环以按下点为圆心，随拖动向外扩大。",
    "3．有的图形会弹出数字框，可设定个数、段数等；线型、填充模式和颜色在窗口下方和"
    "“颜色”中选择。",
    "4．填充工具要先选一种非透明的填充模式，再单击闭合图形的内部。",
    "5．文字工具：单击画布写字的位置，输入文字，按回车确定，按Esc取消。",
    "6．选取工具（虚线框）框出一块后，可拖动它、用方向键微移、翻转和旋转；按住Ctrl"
    "拖动是复制；在选取框上单击右键弹出“复制、剪切、删除、取消”菜单；剪贴板上有图像时，"
    "在画布上单击右键可以粘贴。",
    "7．Ctrl+S保存图像，打开或保存过的BMP、PNG文件直接存回原文件；Ctrl+Shift+S另存为"
    "BMP或PNG图像；把图片文件拖到窗口上即可打开；Ctrl+C复制后可粘贴到文档或幻灯片中；"
    "Ctrl+Z取消，Ctrl+Y重复。",
    "8．滚轮上下滚动画布，Shift+滚轮左右滚动；单击画布后拖动右、下边的小方块可改变"
    "画布大小，也可在“设置”→“画布大小…”中输入宽和高。",
};

// Every history item starts four spaces in; its continuation lines add kContinuationIndent after
// that.
const QString kItemIndent = QStringLiteral("    ");
// A continued item line starts under the text after "1．".
const QString kContinuationIndent = QStringLiteral("     ");

// Lines 13 pixels apart, as close as the boxes' 12-pixel face allows: the
// contact lines then fit their box without a scroll bar.
QTextEdit* MakeTextBox(QWidget* parent, const QRect& place, const QString& text)
{
    auto* box = new QTextEdit(parent);
    box->setReadOnly(true);
    box->setGeometry(place);
    // A two-pixel margin, smaller than the document's default, keeps text near the border of these
    // small boxes.
    box->document()->setDocumentMargin(2);
    box->setPlainText(text);
    // Applied after setPlainText, so the fixed line height reaches every block the text created.
    QTextCursor all(box->document());
    all.select(QTextCursor::Document);
    QTextBlockFormat lines;
    lines.setLineHeight(13, QTextBlockFormat::FixedHeight);
    all.mergeBlockFormat(lines);
    SetColours(box, kGrey, kBlack);
    return box;
}

// An address as the narrow contact box shows it: without its scheme, so
// that each fits one line.
QString Unschemed(const QString& address)
{
    // Removes every occurrence of the scheme, not only a leading one. An address without it comes
    // back unchanged.
    QString shown = address;
    return shown.remove(QStringLiteral("https://"));
}

void CentreOnScreen(QWidget* window)
{
    const QScreen* screen = window->screen();
    // A window not yet on any screen is left where it is.
    if (!screen)
        return;
    QRect frame = window->frameGeometry();
    // Centres the whole frame, title bar included, on the part of the screen not taken by panels.
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

// Brings the one window of its kind forward, creating it first when needed.
template <class Window> void ShowOnly(QPointer<Window>& only, QWidget* parent)
{
    // A null pointer means there is no window yet, or the last one was closed. WA_DeleteOnClose
    // deletes the window on close, and the QPointer then reads null, so the next call builds a
    // fresh one.
    if (!only) {
        only = new Window(parent);
        only->setAttribute(Qt::WA_DeleteOnClose);
        // Centred only when created; a window that is already open stays wherever it was moved.
        CentreOnScreen(only);
    }
    only->show();
    only->raise();
    only->activateWindow();
}

QPointer<ReadMeWindow>& ReadMeInstance()
{
    // Created on the first call, this static holds the one guide window.
    static QPointer<ReadMeWindow> window;
    return window;
}

QPointer<AboutWindow>& AboutInstance()
{
    static QPointer<AboutWindow> window;
    return window;
}

} // namespace

ReadMeWindow::ReadMeWindow(QWidget* parent) : QDialog(parent, kToolWindow)
{
    // The guide shows whole, without a scroll bar.
    constexpr int kUsageHeight = 226;
    setWindowTitle(QStringLiteral("软件说明"));
    setModal(false);
    setFont(SatelliteFont());
    // Fixed at 518 by 361: the guide's 226 pixels on top and the 135-pixel frame below.
    setFixedSize(518, kUsageHeight + 135);

    // Starts 10 pixels down and is 216 high, so it ends at 226, where the frame begins.
    auto* usage = MakeTextBox(this, QRect(4, 10, 509, kUsageHeight - 10), UsageText());
    usage->setObjectName(QStringLiteral("TxtUsage"));
    usage->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    usage->setLineWrapMode(QTextEdit::WidgetWidth);

    // The contact lines and the history keep their places in a frame of their own.
    auto* frame = new QWidget(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setGeometry(0, kUsageHeight, 518, 135);
    auto* about = MakeTextBox(frame, QRect(4, 10, 205, 121), AboutText());
    about->setObjectName(QStringLiteral("TxtAbout"));
    about->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    about->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A QTextEdit's mouse events arrive at its viewport, so the filter watches the viewport, and
    // eventFilter recognises it through aboutView_.
    about->viewport()->installEventFilter(this);
    aboutView_ = about->viewport();

    auto* history = MakeTextBox(frame, QRect(208, 10, 305, 121), HistoryText());
    history->setObjectName(QStringLiteral("Text1"));
    history->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    history->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

QString ReadMeWindow::UsageText()
{
    QStringList lines;
    for (const char* line : kUsage)
        lines << QString::fromUtf8(line);
    // Each numbered paragraph is one table string, so single line breaks separate them.
    return lines.join(u'\n');
}

QString ReadMeWindow::AboutText()
{
    // The empty first entry leaves a blank line at the top of the box.
    const QString lines[] = {
        QString(),
        QStringLiteral("名称：%1（%2）").arg(ProgramName, ProgramVersion),
        QStringLiteral("作者：") + MakerName,
        QStringLiteral("源码：") + Unschemed(SourceAddress),
        QStringLiteral("问题：") + Unschemed(IssuesAddress),
        QStringLiteral("信箱：") + MailAddress,
        QStringLiteral("网站：") + WebSiteAddress,
    };
    QStringList text(std::begin(lines), std::end(lines));
    return text.join(u'\n');
}

QString ReadMeWindow::HistoryText()
{
    QStringList lines{QString(), QStringLiteral("　更新历程：")};
    bool first = true;
    for (const Release& r : kHistory) {
        // A blank line goes between releases, but not before the first, which follows the title
        // directly.
        if (!first)
            lines << QString();
        first = false;
        lines << QString::fromUtf8(r.heading);
        // Numbering restarts at 1 for each release.
        int n = 0;
        for (const char* item : r.items) {
            // Example: an item "A\nB" placed second in its release gives "    2．A", then B nine
            // spaces in (four plus five), under A.
            const QStringList parts = QString::fromUtf8(item).split(u'\n');
            lines << kItemIndent + QStringLiteral("%1．").arg(++n) + parts.front();
            for (qsizetype i = 1; i < parts.size(); ++i)
                lines << kItemIndent + kContinuationIndent + parts[i];
        }
    }
    return lines.join(u'\n');
}

bool ReadMeWindow::eventFilter(QObject* watched, QEvent* event)
{
    // A button release anywhere on the contact box's viewport opens the web site. Whether the
    // event stops here is left to QDialog::eventFilter.
    if (watched == aboutView_ && event->type() == QEvent::MouseButtonRelease)
        OpenWebSite();
    return QDialog::eventFilter(watched, event);
}

void ReadMeWindow::ShowReadMe(QWidget* parent)
{
    ShowOnly(ReadMeInstance(), parent);
}

ReadMeWindow* ReadMeWindow::Instance()
{
    // Converting the QPointer yields nullptr once the window has been closed and deleted.
    return ReadMeInstance();
}

AboutWindow::AboutWindow(QWidget* parent) : QDialog(parent, kToolWindow)
{
    setWindowTitle(QStringLiteral("关于“岚青”"));
    setModal(false);
    setFont(SatelliteFont());
    // A starting size; the end of the constructor widens it to fit the labels.
    setFixedSize(257, 115);
    SetColours(this, kGrey, kBlack);

    const QString texts[] = {
        QStringLiteral("程序名称：") + ProgramName,   QStringLiteral("作　　者：") + MakerName,
        QStringLiteral("源代码库：") + SourceAddress, QStringLiteral("问题反馈：") + IssuesAddress,
        QStringLiteral("电子信箱：") + MailAddress,   QStringLiteral("我的网站：") + WebSiteAddress,
    };
    // Object names are paired with texts by index.
    const char* names[] = {"Label1", "Label3", "Label7", "Label6", "Label4", "Label5"};
    // Handlers for labels 2 to 5, in order: source, issues, mail, web site. opens[i - 2] picks the
    // one for each label.
    const std::function<void()> opens[] = {[] { ShellExecuteA(SourceAddress); },
                                           [] { ShellExecuteA(IssuesAddress); }, OpenMailLink,
                                           OpenWebSite};
    int widest = 0;
    for (int i = 0; i < 6; ++i) {
        auto* label = new ClickableLabel(texts[i], this);
        label->setObjectName(QString::fromLatin1(names[i]));
        // The labels stack 16 pixels apart, from y 16 to y 96, at x 8.
        label->move(8, 16 * (i + 1));
        label->adjustSize();
        // The widest of all six labels, the plain ones included, sets the window width.
        widest = std::max(widest, label->width());
        // The first two lines, the name and the maker, stay plain text.
        if (i < 2)
            continue;
        SetColours(label, kGrey, kLinkBlue);
        label->setCursor(FillCursor());
        connect(label, &ClickableLabel::clicked, this, opens[i - 2]);
    }
    // Wide enough for the longest address.
    setFixedSize(std::max(257, widest + 16), 115);
}

void AboutWindow::ShowAbout(QWidget* parent)
{
    ShowOnly(AboutInstance(), parent);
}

AboutWindow* AboutWindow::Instance()
{
    return AboutInstance();
}

} // namespace lanqing
