#include "app/command_pictures.h"
#include "app/icon_painting.h"
#include "app/icons.h"

#include <QPainter>

#include <iterator>

namespace lanqing {

namespace {

struct CommandPicture
{
    Command command;
    void (*paint)(QPainter&);
    const char* themeName; // the freedesktop icon theme's name, if it has one
};

constexpr CommandPicture kPictures[] = {
    {Command::New, PaintNew, "document-new"},
    {Command::Open, PaintOpen, "document-open"},
    {Command::Save, PaintSave, "document-save"},
    {Command::Exit, PaintExit, "application-exit"},
    {Command::Undo, PaintUndo, "edit-undo"},
    {Command::Redo, PaintRedo, "edit-redo"},
    {Command::Copy, PaintCopy, "edit-copy"},
    {Command::Cut, PaintCut, "edit-cut"},
    {Command::Paste, PaintPaste, "edit-paste"},
    {Command::Delete, PaintDelete, "edit-delete"},
    {Command::FlipH, PaintFlipH, "object-flip-horizontal"},
    {Command::FlipV, PaintFlipV, "object-flip-vertical"},
    {Command::Cw30, PaintTurnCw, nullptr},
    {Command::Cw45, PaintTurnCw, nullptr},
    {Command::Cw60, PaintTurnCw, nullptr},
    {Command::Cw90, PaintTurnCw, nullptr},
    {Command::Ccw30, PaintTurnCcw, nullptr},
    {Command::Ccw45, PaintTurnCcw, nullptr},
    {Command::Ccw60, PaintTurnCcw, nullptr},
    {Command::Ccw90, PaintTurnCcw, nullptr},
    {Command::Cw1, PaintTurnCw, "object-rotate-right"},
    {Command::Ccw1, PaintTurnCcw, "object-rotate-left"},
    {Command::Guides, PaintGuides, nullptr},
    {Command::Hatch, PaintHatch, nullptr},
    {Command::Font, PaintFontSign, "preferences-desktop-font"},
    {Command::ForeColor, PaintColours, nullptr},
    {Command::DesktopShortcut, PaintMonitor, nullptr},
    {Command::Palette0, PaintIncline, nullptr},
    {Command::Palette1, PaintCircuit, nullptr},
    {Command::Palette2, PaintCube, nullptr},
    {Command::Palette3, PaintCar, nullptr},
    {Command::Help, PaintHelpSign, "help-contents"},
    {Command::WebSite, PaintGlobe, nullptr},
    {Command::MailMe, PaintEnvelope, nullptr},
    {Command::LeaveMessage, PaintBubble, nullptr},
    {Command::About, PaintAboutSign, "help-about"},
};
static_assert(std::size(kPictures) == kCommandCount);

const CommandPicture* PictureOf(Command c)
{
    for (const CommandPicture& picture : kPictures)
        if (picture.command == c)
            return &picture;
    return nullptr;
}

} // namespace

QIcon CommandDrawnIcon(Command c)
{
    const CommandPicture* picture = PictureOf(c);
    if (!picture)
        return {};
    return TwoScaleIcon([picture](int scale) {
        QImage image = BlankIconImage(scale);
        QPainter p;
        BeginIconPainter(p, image, scale);
        picture->paint(p);
        return image;
    });
}

QIcon CommandIcon(Command c)
{
    QIcon drawn = CommandDrawnIcon(c);
    const CommandPicture* picture = PictureOf(c);
    if (!picture || !picture->themeName)
        return drawn;
    return QIcon::fromTheme(QString::fromLatin1(picture->themeName), drawn);
}

} // namespace lanqing
