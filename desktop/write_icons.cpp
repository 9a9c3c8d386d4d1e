// Writes the program's icon as PNG pictures into the folders of the hicolor
// icon theme under OUTDIR (OUTDIR/NxN/apps/ID.png), drawn by the same code
// as the window icon:  lanqing_desktop_icons OUTDIR ID
#include "app/icons.h"

#include <QDir>
#include <QGuiApplication>
#include <QPixmap>

#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: lanqing_desktop_icons OUTDIR ID\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    const QString id = QString::fromLocal8Bit(argv[2]);
    const QIcon icon = lanqing::AppIcon();
    for (int side : {16, 24, 32, 48, 64, 128, 256}) {
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(out).arg(side);
        const QImage picture = icon.pixmap(side).toImage();
        if (!QDir().mkpath(folder) || picture.size() != QSize(side, side) ||
            !picture.save(QStringLiteral("%1/%2.png").arg(folder, id), "PNG")) {
            std::fprintf(stderr, "lanqing_desktop_icons: cannot write %s\n", qPrintable(folder));
            return 1;
        }
    }
    return 0;
}
