/*
 * Checks the program's read-me and about windows. Each must exist once, come forward on repeat
 * requests and be rebuilt after closing, and clicks on its contact lines must hand the right
 * address to the desktop. Their texts, layout and version history must also keep a fixed shape.
 * UrlRecorder stands in for the desktop's address handlers for the life of one test, so clicks are
 * recorded instead of opened. Widgets are looked up by object name, so those names are part of
 * what is tested.
 */
#include "app/help_windows.h"

#include "accessories/maker_info.h"
#include "app/icons.h"
#include "platform/shell.h"

#include <QDesktopServices>
#include <QFile>
#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>
#include <QUrl>

#include <gtest/gtest.h>

using namespace lanqing;

namespace {

// Takes the addresses the program hands to the desktop, so no browser starts.
class UrlRecorder : public QObject
{
    Q_OBJECT

  public:
    UrlRecorder()
    {
        // QDesktopServices calls the slot named "Open" on this object for these schemes, so Open
        // must stay a declared slot for the recording to work.
        for (const char* scheme : {"http", "https", "mailto"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "Open");
    }
    ~UrlRecorder() override
    {
        // Unregisters the handlers so a later test never reaches a destroyed recorder.
        for (const char* scheme : {"http", "https", "mailto"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }

    // Every address handed to the desktop, as text and in order; tests clear it before each click
    // they check.
    QStringList opened;

  public slots:
    void Open(const QUrl& url) { opened << url.toString(); }
};

} // namespace

TEST(HelpWindows, OneOfEachIsBroughtForwardAndMadeAnewAfterClosing)
{
    QWidget main;
    ReadMeWindow::ShowReadMe(&main);
    ReadMeWindow* readMe = ReadMeWindow::Instance();
    ASSERT_NE(readMe, nullptr);
    EXPECT_EQ(readMe->windowTitle(), QStringLiteral("软件说明"));
    EXPECT_FALSE(readMe->isModal());
    // A second request while the window exists must return the same window rather than a new one.
    ReadMeWindow::ShowReadMe(&main);
    EXPECT_EQ(ReadMeWindow::Instance(), readMe);

    AboutWindow::ShowAbout(&main);
    AboutWindow* about = AboutWindow::Instance();
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->windowTitle(), QStringLiteral("关于“岚青”"));
    AboutWindow::ShowAbout(&main);
    EXPECT_EQ(AboutWindow::Instance(), about);

    about->close();
    // Closing only posts the window's deletion; Instance() is expected to be null after the
    // deferred deletions are run here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(AboutWindow::Instance(), nullptr);
    EXPECT_EQ(ReadMeWindow::Instance(), readMe) << "closing one leaves the other";
    AboutWindow::ShowAbout(&main);
    EXPECT_NE(AboutWindow::Instance(), nullptr);
    // Both windows are closed and deleted so no window outlives this test and shows up in the next
    // one.
    AboutWindow::Instance()->close();
    readMe->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(HelpWindows, ContactLinesOpenTheWebSiteAndTheHistoryDoesNot)
{
    UrlRecorder recorder;
    ReadMeWindow window;
    QTest::mouseClick(window.findChild<QTextEdit*>("TxtAbout")->viewport(), Qt::LeftButton);
    // The list must hold exactly the web site: a click on the history box that opened anything
    // would add a second entry.
    QTest::mouseClick(window.findChild<QTextEdit*>("Text1")->viewport(), Qt::LeftButton);
    EXPECT_EQ(recorder.opened, QStringList{WebSiteAddress});
    EXPECT_TRUE(window.findChild<QTextEdit*>("TxtAbout")
                    ->toPlainText()
                    .startsWith(QStringLiteral("\n名称：岚青（2.00）\n作者：")));
}

TEST(HelpWindows, AboutLinksOpenMailAndWebSiteUnderTheFillPointer)
{
    UrlRecorder recorder;
    AboutWindow window;
    const struct
    {
        const char* label;
        QString text, url;
    } kLinks[] = {
        {"Label4", QStringLiteral("电子信箱：") + MailAddress,
         QStringLiteral("mailto:") + MailAddress},
        {"Label5", QStringLiteral("我的网站：") + WebSiteAddress, WebSiteAddress},
    };
    for (const auto& link : kLinks) {
        auto* label = window.findChild<QLabel*>(link.label);
        ASSERT_NE(label, nullptr) << link.label;
        EXPECT_EQ(label->text(), link.text);
        EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(0, 0, 0xC0));
        // The link labels show the fill pointer, checked by its bitmap shape and its hot spot.
        EXPECT_EQ(label->cursor().shape(), Qt::BitmapCursor);
        EXPECT_EQ(label->cursor().hotSpot(), FillCursor().hotSpot());
        recorder.opened.clear();
        QTest::mouseClick(label, Qt::LeftButton);
        EXPECT_EQ(recorder.opened, QStringList{link.url}) << link.label;
    }
    recorder.opened.clear();
    // Label1 is plain text, so clicking it must open nothing.
    QTest::mouseClick(window.findChild<QLabel*>("Label1"), Qt::LeftButton);
    EXPECT_TRUE(recorder.opened.isEmpty());
}

// The contact lines are the project's own pages, not placeholder telephone
// and messenger numbers; in the About box they open like the other links.
TEST(HelpWindows, ContactLinesAreTheProjectsOwnPages)
{
    const QString about = ReadMeWindow::AboutText();
    // Each placeholder is checked as UTF-8 text, so the whole about text must be free of all five.
    for (const char* placeholder : {"ＱＱ", "手机", "电话", "邮编", "地址："})
        EXPECT_FALSE(about.contains(QString::fromUtf8(placeholder))) << placeholder;
    EXPECT_TRUE(about.contains(QStringLiteral("源码：lanqing.example.org/source/")));
    EXPECT_TRUE(about.contains(QStringLiteral("问题：lanqing.example.org/issues/")));
    {
        ReadMeWindow readMe;
        // Showing the window lays the boxes out at their real size before lines and scroll ranges
        // are measured.
        readMe.show();
        const auto* contact = readMe.findChild<QTextEdit*>("TxtAbout");
        // Equal line and block counts mean no contact line wraps onto a second line.
        EXPECT_EQ(contact->document()->lineCount(), contact->document()->blockCount())
            << "each contact line fits its box";
        for (const char* name : {"TxtAbout", "TxtUsage"}) {
            const auto* box = readMe.findChild<QTextEdit*>(QString::fromLatin1(name));
            // A scroll range of zero means the box's whole text fits without scrolling.
            EXPECT_EQ(box->verticalScrollBar()->maximum(), 0) << name << " shows whole";
        }
    }

    UrlRecorder recorder;
    AboutWindow window;
    const struct
    {
        const char* label;
        QString text, url;
    } kLinks[] = {
        {"Label7", QStringLiteral("源代码库：") + SourceAddress, SourceAddress},
        {"Label6", QStringLiteral("问题反馈：") + IssuesAddress, IssuesAddress},
    };
    for (const auto& link : kLinks) {
        auto* label = window.findChild<QLabel*>(link.label);
        ASSERT_NE(label, nullptr) << link.label;
        EXPECT_EQ(label->text(), link.text);
        // The label's right edge must stay inside the window so the address is not cut off.
        EXPECT_LE(label->geometry().right(), window.width()) << "the whole address shows";
        recorder.opened.clear();
        QTest::mouseClick(label, Qt::LeftButton);
        EXPECT_EQ(recorder.opened, QStringList{link.url}) << link.label;
    }
}

TEST(HelpWindows, HistoryListsEveryVersionNewestFirstWithFullWidthNumbers)
{
    // The history starts with an empty line and a heading, then for each version a heading and its
    // items, newest version first, with an empty line between versions.
    const QStringList lines = ReadMeWindow::HistoryText().split(u'\n');
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[0], QString());
    EXPECT_EQ(lines[1], QStringLiteral("　更新历程："));
    const char* kHeadings[] = {
        "2.00版更新内容",  "1.60版更新内容",       "1.50版更新内容", "1.18版更新内容",
        "1.17版更新内容",  "1.16版更新内容",       "1.15版更新内容", "1.12版更新内容",
        "1.11版更新内容:", "1.10.0026版更新内容："};
    // Item counts per heading, in the order of kHeadings; every item is numbered from 1 with a
    // full-width stop.
    const int kItems[] = {2, 9, 4, 4, 5, 3, 4, 4, 3, 3};
    // lines.value gives an empty string past the end, so a text that is too short fails the
    // comparisons instead of reading out of range.
    qsizetype at = 2;
    for (int v = 0; v < 10; ++v) {
        if (v > 0) {
            EXPECT_EQ(lines.value(at++), QString()) << "empty line before " << kHeadings[v];
        }
        EXPECT_EQ(lines.value(at++), QString::fromUtf8(kHeadings[v]));
        for (int n = 1; n <= kItems[v]; ++n) {
            const QString line = lines.value(at++);
            EXPECT_TRUE(line.trimmed().startsWith(QStringLiteral("%1．").arg(n)))
                << line.toStdString();
            EXPECT_TRUE(line.startsWith(u' ')) << "items are indented";
            // The first item of the newest version runs on to one continuation line, read here so
            // the numbering check does not see it.
            if (v == 0 && n == 1) {
                EXPECT_EQ(lines.value(at++).trimmed(),
                          QStringLiteral("的条件下，尽量消除图形的锯齿。"));
            }
        }
    }
    // Together with the counts above, the last item of the oldest version must be the last line.
    EXPECT_EQ(at, lines.size()) << "nothing after the oldest version";
}

#include "help_windows_test.moc"

// The guide on top of the description window is the README's: neither can
// change without the other.
TEST(HelpWindows, TheGuideOnTopIsTheReadmesAndLeavesTheBoxesBelowInPlace)
{
    ReadMeWindow window;
    const auto* usage = window.findChild<QTextEdit*>("TxtUsage");
    ASSERT_NE(usage, nullptr);
    EXPECT_EQ(usage->toPlainText(), ReadMeWindow::UsageText());
    EXPECT_TRUE(ReadMeWindow::UsageText().startsWith(QStringLiteral("使用方法：\n1．")));
    const QWidget* frame = window.findChild<QWidget*>("Frame1");
    ASSERT_NE(frame, nullptr);
    // Frame1 keeps its size and sits below the usage box, and both contact boxes keep fixed places
    // inside it.
    EXPECT_EQ(frame->size(), QSize(518, 135));
    EXPECT_GE(frame->y(), usage->geometry().bottom());
    EXPECT_EQ(window.findChild<QTextEdit*>("TxtAbout")->geometry(), QRect(4, 10, 205, 121));
    EXPECT_EQ(window.findChild<QTextEdit*>("Text1")->geometry(), QRect(208, 10, 305, 121));
    EXPECT_EQ(window.findChild<QTextEdit*>("TxtAbout")->parentWidget(), frame);

    QFile readme(QStringLiteral(LANQING_SOURCE_DIR "/README.md"));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(readme.readAll());
    // Every line of the usage text must appear somewhere in the README, so editing either one
    // alone fails here.
    for (const QString& line : ReadMeWindow::UsageText().split(u'\n'))
        EXPECT_TRUE(text.contains(line)) << "README: " << line.toStdString();
}
