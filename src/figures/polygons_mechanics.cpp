/*
 * Registers no figures; this family's table of entries is empty.
 */
#include "figures/families.h"

namespace lanqing {

std::span<const FigureEntry> PolygonsMechanicsFigures()
{
    return {};
}

} // namespace lanqing
