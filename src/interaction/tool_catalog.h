#pragma once

#include <QString>

namespace lanqing {

inline const QString kSelectionTooltip = QStringLiteral("选取范围以便复制、删除、旋转或移动");
inline const QString kSelectionFrameTooltip =
    QStringLiteral("鼠标左键按住可移动，也可用键盘上下左右键操作");

// Tooltip of a tool number (empty for a button without a tool).
QString ToolTooltip(int tool);
// Whether a palette button carries a tool.
bool ToolExists(int tool);

} // namespace lanqing
