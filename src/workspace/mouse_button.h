/*
 * The mouse buttons that the core's press and release events name.
 */
#pragma once

namespace lanqing {

enum class MouseButton
{
    Left,
    Right,
    Middle
};

} // namespace lanqing
