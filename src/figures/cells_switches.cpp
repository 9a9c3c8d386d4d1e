#include "figures/families.h"

namespace lanqing {

std::span<const FigureEntry> CellsSwitchesFigures()
{
    return {};
}

} // namespace lanqing
