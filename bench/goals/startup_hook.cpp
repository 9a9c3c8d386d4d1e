// Linked into a widgets program, ends it as soon as its first window has
// painted, writing the time of that paint to standard output: the program's
// own main runs unchanged up to that moment.
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

class FirstPaint : public QObject
{
  public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow()) {
            qApp->removeEventFilter(this);
            // The moment of the first paint, on the clock the benchmark
            // started the process by: the row ends here, not at the exit.
            timespec now{};
            clock_gettime(CLOCK_MONOTONIC, &now);
            std::printf("first-paint %lld %ld\n", static_cast<long long>(now.tv_sec), now.tv_nsec);
            std::fflush(stdout);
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
