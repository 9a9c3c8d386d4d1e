#include "figures/families.h"

namespace lanqing {

std::span<const FigureEntry> MeterFigures()
{
    return {};
}

} // namespace lanqing
