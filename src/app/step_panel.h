#pragma once

#include "editor/editor.h"

#include <QAbstractListModel>
#include <QDockWidget>

class QListView;
class QPushButton;
class QRubberBand;

namespace lanqing {

class CanvasWidget;

// The steps of the history as rows, oldest first: the tool's palette icon,
// the step's number and its row text; the step the canvas shows in bold,
// steps Undo took back dimmed, steps that cannot be changed greyed with
// the reason in their tooltip. Only the rows on screen are ever asked for,
// so ten thousand steps list as fast as ten.
class StepListModel : public QAbstractListModel
{
  public:
    StepListModel(const Editor& editor, QObject* parent);
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // Follows the history; true when the rows changed.
    bool Refresh();

  private:
    QString Tooltip(std::size_t row) const;

    const Editor& editor_;
    struct Signature
    {
        std::size_t size = 0, position = 0;
        const void* last = nullptr;
        qint64 bytes = 0;
        bool operator==(const Signature&) const = default;
    };
    Signature shown_;
    int rows_ = 0;
};

// The "步骤" dock: the list, "修改" and "删除". A click outlines the step's
// rectangle on the canvas (over it, never in the picture); a double click
// or "修改" opens the step's editor; "删除" or the Delete key removes it.
class StepPanel : public QDockWidget
{
    Q_OBJECT

  public:
    StepPanel(Editor& editor, UserQuestions* questions, CanvasWidget* canvas, QWidget* parent);

    QListView* List() const { return list_; }
    StepListModel* Model() const { return model_; }
    // Selects the step and outlines it (Alt+click on the canvas).
    void SelectStep(int row);
    void EditSelected();
    void RemoveSelected();
    // The outline follows the canvas on screen.
    void PlaceOutline();

  signals:
    // Alt+click on the canvas picked this step (-1: none changed the pixel).
    void stepPicked(int row);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool PickOnCanvas(QEvent* event);
    void Refresh();
    void Selected();
    int SelectedRow() const;

    Editor& editor_;
    UserQuestions* questions_;
    CanvasWidget* canvas_;
    StepListModel* model_;
    QListView* list_;
    QPushButton* edit_;
    QPushButton* remove_;
    QRubberBand* outline_;
    QRect outlined_; // canvas pixels
    bool picking_ = false;
};

} // namespace lanqing
