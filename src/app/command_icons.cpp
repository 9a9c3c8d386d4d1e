#include "app/command_pictures.h"
#include "app/icon_painting.h"
#include "app/icons.h"

#include <QPainter>

namespace lanqing {

namespace {

void PaintCommand(QPainter& p, Command c)
{
    switch (c) {
    case Command::New:
        return PaintNew(p);
    case Command::Open:
        return PaintOpen(p);
    case Command::Save:
        return PaintSave(p);
    case Command::Exit:
        return PaintExit(p);
    case Command::Undo:
        return PaintHookArrow(p, false);
    case Command::Redo:
        return PaintHookArrow(p, true);
    case Command::Copy:
        return PaintCopy(p);
    case Command::Cut:
        return PaintCut(p);
    case Command::Paste:
        return PaintPaste(p);
    case Command::Delete:
        return PaintDelete(p);
    case Command::FlipH:
        return PaintFlip(p, false);
    case Command::FlipV:
        return PaintFlip(p, true);
    case Command::Cw30:
    case Command::Cw45:
    case Command::Cw60:
    case Command::Cw90:
    case Command::Cw1:
        return PaintTurn(p, true);
    case Command::Ccw30:
    case Command::Ccw45:
    case Command::Ccw60:
    case Command::Ccw90:
    case Command::Ccw1:
        return PaintTurn(p, false);
    case Command::Guides:
        return PaintGuides(p);
    case Command::Hatch:
        return PaintHatch(p);
    case Command::Font:
        return PaintFontSign(p);
    case Command::ForeColor:
        return PaintColours(p);
    case Command::DesktopShortcut:
        return PaintMonitor(p);
    case Command::Palette0:
        return PaintIncline(p);
    case Command::Palette1:
        return PaintCircuit(p);
    case Command::Palette2:
        return PaintCube(p);
    case Command::Palette3:
        return PaintCar(p);
    case Command::Help:
        return PaintHelpSign(p);
    case Command::WebSite:
        return PaintGlobe(p);
    case Command::MailMe:
        return PaintEnvelope(p);
    case Command::LeaveMessage:
        return PaintBubble(p);
    case Command::About:
        return PaintAboutSign(p);
    case Command::Count:
        return;
    }
}

// Names of the freedesktop icon theme; commands without one keep their drawing.
const char* ThemeName(Command c)
{
    switch (c) {
    case Command::New:
        return "document-new";
    case Command::Open:
        return "document-open";
    case Command::Save:
        return "document-save";
    case Command::Exit:
        return "application-exit";
    case Command::Undo:
        return "edit-undo";
    case Command::Redo:
        return "edit-redo";
    case Command::Copy:
        return "edit-copy";
    case Command::Cut:
        return "edit-cut";
    case Command::Paste:
        return "edit-paste";
    case Command::Delete:
        return "edit-delete";
    case Command::FlipH:
        return "object-flip-horizontal";
    case Command::FlipV:
        return "object-flip-vertical";
    case Command::Cw1:
        return "object-rotate-right";
    case Command::Ccw1:
        return "object-rotate-left";
    case Command::Font:
        return "preferences-desktop-font";
    case Command::Help:
        return "help-contents";
    case Command::About:
        return "help-about";
    default:
        return nullptr;
    }
}

} // namespace

QIcon CommandDrawnIcon(Command c)
{
    if (c == Command::Count)
        return {};
    return TwoScaleIcon([c](int scale) {
        QImage image = BlankIconImage(scale);
        QPainter p;
        BeginIconPainter(p, image, scale);
        PaintCommand(p, c);
        return image;
    });
}

QIcon CommandIcon(Command c)
{
    QIcon drawn = CommandDrawnIcon(c);
    const char* name = ThemeName(c);
    if (!name)
        return drawn;
    return QIcon::fromTheme(QString::fromLatin1(name), drawn);
}

} // namespace lanqing
