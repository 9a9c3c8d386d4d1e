#include "figures/families.h"

namespace lanqing {

std::span<const FigureEntry> CircuitFigures()
{
    return {};
}

} // namespace lanqing
