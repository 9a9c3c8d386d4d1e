// A second program on the same display as the clipboard tests' programs:
//   lanqing_clipboard_peer copy OUT    draw, select and Copy through the
//                                      system clipboard; OUT gets the picture
//                                      put there; serve it until killed
//   lanqing_clipboard_peer read OUT    write the clipboard's image/png bytes
//                                      to OUT and print the offered types
//   lanqing_clipboard_peer offer PNG   offer these PNG bytes, as image/png only
//   lanqing_clipboard_peer paste OUT   Paste as the window does; OUT gets the canvas
//   lanqing_clipboard_peer hang PNG    offer these PNG bytes, then stop (SIGSTOP) as a
//                                      program that hangs: the clipboard's owner never
//                                      answers again
#include "document/files.h"
#include "editor/editor.h"
#include "platform/clipboard.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QTimer>

#include <csignal>
#include <cstdio>

using namespace lanqing;

namespace {

constexpr int kServeMs = 30000;

// The system clipboard, keeping a copy of what was put there.
class RecordingClipboard : public QtClipboard
{
  public:
    void PutPicture(const QImage& picture) override
    {
        put = picture;
        QtClipboard::PutPicture(picture);
    }
    QImage put;
};

int Serve(QGuiApplication& app)
{
    std::puts("ready");
    std::fflush(stdout);
    QTimer::singleShot(kServeMs, &app, &QCoreApplication::quit);
    return app.exec();
}

int Copy(QGuiApplication& app, const QString& out)
{
    RecordingClipboard clipboard;
    Editor editor(nullptr, &clipboard);
    editor.ChooseTool(7);
    editor.Drag({20, 20}, {90, 60});
    editor.ChooseTool(10);
    editor.Drag({50, 40}, {70, 60});
    editor.ChooseTool(1);
    editor.Drag({10, 10}, {100, 75});
    editor.Copy();
    if (clipboard.put.isNull() || !clipboard.put.save(out, "PNG"))
        return 1;
    return Serve(app);
}

int Read(const QString& out)
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return 1;
    std::puts(qPrintable(data->formats().join(u'\n')));
    QFile f(out);
    return f.open(QIODevice::WriteOnly) && f.write(data->data(QStringLiteral("image/png"))) > 0 ? 0
                                                                                                : 1;
}

// Takes the clipboard with the PNG file's bytes; false when it cannot be read.
bool PutPng(const QString& png)
{
    QFile f(png);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    auto* data = new QMimeData;
    data->setData(QStringLiteral("image/png"), f.readAll());
    QGuiApplication::clipboard()->setMimeData(data);
    return true;
}

int Offer(QGuiApplication& app, const QString& png)
{
    if (!PutPng(png))
        return 1;
    return Serve(app);
}

int Hang(QGuiApplication& app, const QString& png)
{
    if (!PutPng(png))
        return 1;
    app.processEvents();
    std::puts("ready");
    std::fflush(stdout);
    std::raise(SIGSTOP);
    return Serve(app);
}

// The clipboard watch enables Paste once the picture is there.
int Paste(QGuiApplication& app, const QString& out)
{
    QtClipboard clipboard([](const QByteArray& data, QString* why) {
        return DecodePicture(data, kMaxPicturePixels, why);
    });
    Editor editor(nullptr, &clipboard);
    QElapsedTimer waited;
    waited.start();
    while (!editor.ws().commands.Enabled(Command::Paste) && waited.elapsed() < 10000) {
        app.processEvents(QEventLoop::AllEvents, 100);
        editor.WatchClipboard();
    }
    return editor.Paste() && editor.CanvasImage().save(out, "PNG") ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 3)
        return 2;
    const QString mode = QString::fromLatin1(argv[1]);
    const QString file = QString::fromLocal8Bit(argv[2]);
    if (mode == u"copy")
        return Copy(app, file);
    if (mode == u"read")
        return Read(file);
    if (mode == u"offer")
        return Offer(app, file);
    if (mode == u"paste")
        return Paste(app, file);
    if (mode == u"hang")
        return Hang(app, file);
    return 2;
}
