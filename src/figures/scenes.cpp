#include "figures/families.h"

namespace lanqing {

std::span<const FigureEntry> SceneFigures()
{
    return {};
}

} // namespace lanqing
