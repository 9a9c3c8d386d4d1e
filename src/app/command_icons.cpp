/*
 * Gives each command an icon drawn by its own painting function and, where kPictures names one,
 * prefers the freedesktop theme icon. On first use, every picture is drawn at scale 1 and scale 2
 * and handed to KeptPictures under "command-icons". The list of sizes, the drawing loop and the
 * index in CommandDrawnIcon all follow the order of kPictures, two images per row. CommandIcon
 * wraps the drawn pair as the fallback behind the theme's icon.
 */
#include "app/command_pictures.h"
#include "app/icon_cache.h"
#include "app/icon_painting.h"
#include "app/icons.h"

#include <QPainter>

#include <iterator>
#include <vector>

namespace lanqing {

namespace {

struct CommandPicture
{
    Command command;
    void (*paint)(QPainter&);
    const char* themeName; // the freedesktop icon theme's name, if it has one
};

// All the fixed-angle turns share the two turn pictures; only Cw1 and Ccw1 have theme names. A
// null theme name means the drawn icon alone.
constexpr CommandPicture kPictures[] = {
    {Command::New, PaintNew, "document-new"},
    {Command::Open, PaintOpen, "document-open"},
    {Command::Save, PaintSave, "document-save"},
    {Command::SaveAs, PaintSaveAs, "document-save-as"},
    {Command::Print, PaintPrinter, "document-print"},
    {Command::PrintPreview, PaintPrintPreview, "document-print-preview"},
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
    {Command::CanvasSize, PaintCanvasSize, nullptr},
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
    {Command::ZoomIn, PaintZoomIn, "zoom-in"},
    {Command::ZoomOut, PaintZoomOut, "zoom-out"},
    {Command::ActualSize, PaintActualSize, "zoom-original"},
    {Command::FitWindow, PaintFitWindow, "zoom-fit-best"},
    {Command::PixelGrid, PaintPixelGrid, nullptr},
    {Command::StepList, PaintStepList, nullptr},
};
// Only the count is checked: a row missing or extra stops the build, but it does not check that
// each command appears once.
static_assert(std::size(kPictures) == kCommandCount);

// A linear search that returns the first row for c, or nullptr when c has no row.
const CommandPicture* PictureOf(Command c)
{
    for (const CommandPicture& picture : kPictures)
        if (picture.command == c)
            return &picture;
    return nullptr;
}

} // namespace

namespace {

// The painter is ended before the image is returned, so the image is no longer being painted on.
QImage DrawCommandPicture(const CommandPicture& picture, int scale)
{
    QImage image = BlankIconImage(scale);
    QPainter p;
    BeginIconPainter(p, image, scale);
    picture.paint(p);
    p.end();
    return image;
}

// Every command's picture at scale 1 and 2, drawn once and kept with the
// palette pictures: drawing them is a noticeable part of start-up.
const std::vector<QImage>& CommandPictures()
{
    // Built on the first call only; C++ runs a function-local static's initializer once, even with
    // several threads.
    static const std::vector<QImage> pictures = [] {
        // Two sizes per row, scale 1 first, so row i owns entries 2i and 2i + 1.
        std::vector<QSize> sizes;
        for (std::size_t i = 0; i < std::size(kPictures); ++i)
            sizes.insert(sizes.end(),
                         {QSize(kIconSide, kIconSide), QSize(2 * kIconSide, 2 * kIconSide)});
        // The drawing function yields images in the same order as sizes: each row at scale 1, then
        // at scale 2.
        return KeptPictures(PictureCacheFolder(), QStringLiteral("command-icons"), sizes, [] {
            std::vector<QImage> drawn;
            for (const CommandPicture& picture : kPictures)
                for (int scale : {1, 2})
                    drawn.push_back(DrawCommandPicture(picture, scale));
            return drawn;
        });
    }();
    return pictures;
}

} // namespace

QIcon CommandDrawnIcon(Command c)
{
    const CommandPicture* picture = PictureOf(c);
    if (!picture)
        return {};
    // For example, Save is row 2, so at = 4: scale 1 reads pictures[4] and scale 2 reads
    // pictures[5].
    const std::size_t at = 2 * std::size_t(picture - kPictures);
    const std::vector<QImage>& pictures = CommandPictures();
    // The lambda holds a reference to the static list, which lives until the program ends.
    return TwoScaleIcon([&](int scale) { return pictures[at + std::size_t(scale - 1)]; });
}

QIcon CommandIcon(Command c)
{
    QIcon drawn = CommandDrawnIcon(c);
    const CommandPicture* picture = PictureOf(c);
    // A command with no row gets the empty icon returned above.
    if (!picture || !picture->themeName)
        return drawn;
    // The theme icon is used when the theme has one, and the drawn icon otherwise.
    return QIcon::fromTheme(QString::fromLatin1(picture->themeName), drawn);
}

} // namespace lanqing
