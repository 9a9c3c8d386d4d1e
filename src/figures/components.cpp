#include "figures/families.h"

namespace lanqing {

std::span<const FigureEntry> ComponentFigures()
{
    return {};
}

} // namespace lanqing
