#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace lanqing {

inline const QString kTransparentCaption = QStringLiteral("透明背景");

// The save dialog: the file dialog with the check box "透明背景" below its
// type list, which leaves the canvas's untouched white out of PNG, SVG and
// PDF files. No value when it is cancelled; `filter` receives the type chosen
// (and offers the one to start with), `transparent` the check box.
std::optional<QString> AskSaveFile(QWidget* parent, const QString& title, const QString& folder,
                                   const QString& filters, QString* filter, bool* transparent);

} // namespace lanqing
