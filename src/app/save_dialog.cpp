/*
 * Runs a save file dialog with an extra transparency check box. The chosen filter and the check
 * box state come back through the pointers only when a file is accepted.
 */
#include "app/save_dialog.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>

namespace lanqing {

// Qt's own file dialog, so that the check box has a place in its layout.
std::optional<QString> AskSaveFile(QWidget* parent, const QString& title, const QString& folder,
                                   const QString& filters, QString* filter, bool* transparent)
{
    QFileDialog dialog(parent, title, folder, filters);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The non-native dialog is what makes layout() a Qt layout the box can be added to. If it is
    // not a grid, the box is not shown, yet its state is still read back.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    auto* box = new QCheckBox(kTransparentCaption, &dialog);
    box->setToolTip(QStringLiteral("画布上未画过的白色在 PNG、SVG 和 PDF 文件中是透明的"));
    box->setChecked(*transparent);
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
        grid->addWidget(box, grid->rowCount(), 0, 1, grid->columnCount(), Qt::AlignLeft);
    // An empty filter leaves the dialog's first filter selected.
    if (!filter->isEmpty())
        dialog.selectNameFilter(*filter);
    // On cancel, *filter and *transparent keep the values passed in.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    *filter = dialog.selectedNameFilter();
    *transparent = box->isChecked();
    // Only the first selected file is returned.
    return dialog.selectedFiles().front();
}

} // namespace lanqing
