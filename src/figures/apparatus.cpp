#include "figures/families.h"

namespace lanqing {

std::span<const FigureEntry> ApparatusFigures()
{
    return {};
}

} // namespace lanqing
