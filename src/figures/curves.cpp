#include "figures/families.h"

namespace lanqing {

std::span<const FigureEntry> CurveFigures()
{
    return {};
}

} // namespace lanqing
