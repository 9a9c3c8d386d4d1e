#include "figures/families.h"

namespace lanqing {

std::span<const FigureEntry> FieldFigures()
{
    return {};
}

} // namespace lanqing
