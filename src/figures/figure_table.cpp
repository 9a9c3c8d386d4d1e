/*
 * Merges every family's figure entries into one list sorted by tool number, plus an array from
 * tool number to procedure. Both are built once, on the first call to FigureOf or AllFigures, and
 * then only read.
 */
#include "figures/families.h"

#include <algorithm>
#include <array>
#include <vector>

namespace lanqing {

namespace {

using Family = std::span<const FigureEntry> (*)();

// clang-format off
constexpr Family kFamilies[] = {
    LinesShapesFigures, AxesMarksFigures, PolygonsArcsFigures,
    MechanicalObjectsFigures,
    CircuitFigures, CircuitSwitchFigures,
    FieldFigures,
    CellsSwitchesFigures,
    MeterFigures,
    ApparatusFigures,
    ComponentFigures,
    CurveFigures, FunctionGraphFigures,
    SolidFigures, LensFigures,
    SceneFigures, VehicleFigures, PeopleFigures,
};
// clang-format on

struct Table
{
    std::vector<FigureEntry> entries;
    // Slot 0 stays unused; the braces set every slot to nullptr, so a tool with no entry looks up
    // as nullptr.
    std::array<FigureProc, 201> byTool{};

    Table()
    {
        for (auto family : kFamilies)
            for (const FigureEntry& e : family())
                entries.push_back(e);
        std::sort(entries.begin(), entries.end(),
                  [](const FigureEntry& a, const FigureEntry& b) { return a.tool < b.tool; });
        // std::sort is not stable, so among entries sharing a tool number it is not fixed which
        // one fills the slot.
        for (const FigureEntry& e : entries)
            if (e.tool > 0 && e.tool <= 200)
                byTool[e.tool] = e.draw;
    }
};

const Table& TheTable()
{
    // A function-local static is built on first use, and C++ makes that first build thread-safe.
    static const Table table;
    return table;
}

} // namespace

FigureProc FigureOf(int tool)
{
    return tool > 0 && tool <= 200 ? TheTable().byTool[tool] : nullptr;
}

std::span<const FigureEntry> AllFigures()
{
    // The span stays valid because the table lives until the program ends.
    return TheTable().entries;
}

} // namespace lanqing
