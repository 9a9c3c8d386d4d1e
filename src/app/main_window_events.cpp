#include "app/main_window.h"

#include "app/colour_palette.h"
#include "app/picker_window.h"
#include "app/text_window.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QScreen>
#include <QTimer>

namespace lanqing {

namespace {

// The one local file a drag carries, or nothing: several files or a web
// address are not opened.
QString DroppedFile(const QMimeData* data)
{
    if (!data || !data->hasUrls() || data->urls().size() != 1)
        return {};
    const QUrl url = data->urls().front();
    return url.isLocalFile() ? url.toLocalFile() : QString();
}

} // namespace

void ImageDraw::CloseSatellites()
{
    shuttingDown_ = true;
    for (QWidget* w :
         {static_cast<QWidget*>(picker_.data()), static_cast<QWidget*>(textWindow_.data()),
          static_cast<QWidget*>(colourPalette_.data())}) {
        if (w) {
            w->close();
            delete w;
        }
    }
}

void ImageDraw::closeEvent(QCloseEvent* event)
{
    if (!editor_.CloseRequest()) {
        event->ignore();
        return;
    }
    CloseSatellites();
    SaveWindowGeometry(saveGeometry());
    event->accept();
}

void ImageDraw::dragEnterEvent(QDragEnterEvent* event)
{
    if (!DroppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

// A file dropped on the window opens as Open opens it, question first;
// the drop returns before that, so that the dragging program is not held.
void ImageDraw::dropEvent(QDropEvent* event)
{
    const QString file = DroppedFile(event->mimeData());
    if (file.isEmpty())
        return;
    event->acceptProposedAction();
    QTimer::singleShot(0, this, [this, file] { editor_.OpenChosenFile(file); });
}

QSize ImageDraw::MinimumOuterSize() const
{
    const QScreen* s = screen();
    const double dpiX = s ? s->logicalDotsPerInchX() : 96.0;
    const double dpiY = s ? s->logicalDotsPerInchY() : 96.0;
    return QSize(qRound(dpiX * 20 / 3), qRound(dpiY * 35 / 8));
}

// The window manager keeps the outer size from getting smaller than the
// minimum; the decorations it adds are known once the window is shown.
void ImageDraw::ApplyMinimumSize()
{
    if (isMinimized())
        return;
    const QSize decorations = frameGeometry().size() - geometry().size();
    setMinimumSize(MinimumOuterSize() - decorations);
}

void ImageDraw::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    ApplyMinimumSize();
}

void ImageDraw::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || !isMinimized())
        return;
    // Minimising hides the colour palette; the next toggle shows it again where it was.
    if (colourPalette_)
        colourPalette_->hide();
    if (editor_.ws().commands.Checked(Command::ForeColor))
        editor_.ToggleColourPalette();
}

} // namespace lanqing
