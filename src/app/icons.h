#pragma once

#include "interaction/commands.h"

#include <QCursor>
#include <QIcon>

namespace lanqing {

QIcon PaletteIcon(int tool);
QIcon LineStyleIcon(int button);
QIcon FillStyleIcon(int button);
QIcon CommandIcon(Command c);
QCursor EraserCursor();
QCursor FillCursor();
QIcon AppIcon();

} // namespace lanqing
