#pragma once

#include "figures/figure.h"

#include <span>

namespace lanqing {

// One table per figure family; figure_table.cpp joins them.
std::span<const FigureEntry> LinesShapesFigures();       // tools 1, 4-13, 19-21, 24
std::span<const FigureEntry> AxesMarksFigures();         // tools 14-18, 22
std::span<const FigureEntry> PolygonsArcsFigures();      // tools 26-34, 45
std::span<const FigureEntry> MechanicalObjectsFigures(); // tools 35-44, 46-49
std::span<const FigureEntry> CircuitFigures();           // tools 52-59, 61, 64-66, 71, 72
std::span<const FigureEntry> CircuitSwitchFigures();     // tools 60, 62, 63
std::span<const FigureEntry> FieldFigures();             // tools 67-70, 73, 74
std::span<const FigureEntry> CellsSwitchesFigures();     // tools 76-80
std::span<const FigureEntry> MeterFigures();             // tools 81-83
std::span<const FigureEntry> ApparatusFigures();         // tools 84-89
std::span<const FigureEntry> ComponentFigures();         // tools 96-100
std::span<const FigureEntry> CurveFigures();             // tools 102-108, 117
std::span<const FigureEntry> FunctionGraphFigures();     // tools 118, 119
std::span<const FigureEntry> SolidFigures();             // tools 109-116
std::span<const FigureEntry> LensFigures();              // tools 126-129
std::span<const FigureEntry> SceneFigures();             // tools 152-154, 164
std::span<const FigureEntry> VehicleFigures();           // tools 155, 156
std::span<const FigureEntry> PeopleFigures();            // tools 157-163

// The coordinate system of tool 16, which the function graphs draw first.
void DrawFullAxes(Figure& f);

} // namespace lanqing
