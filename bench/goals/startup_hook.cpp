// Linked into a widgets program, ends it as soon as its first window has
// painted: the program's own main runs unchanged up to that moment.
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdlib>

namespace {

class FirstPaint : public QObject
{
  public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow()) {
            qApp->removeEventFilter(this);
            // Queued: the paint completes first.
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        }
        return false;
    }
};

void WatchFirstPaint()
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    qApp->installEventFilter(new FirstPaint);
    // A window that never paints must not hang the benchmark.
    QTimer::singleShot(30000, [] { std::_Exit(3); });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(WatchFirstPaint)
