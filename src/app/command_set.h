#pragma once

#include "workspace/commands.h"

#include <QObject>
#include <QString>

#include <array>
#include <functional>

class QAction;
class QMenuBar;
class QToolBar;
class QWidget;

namespace lanqing {

// One action per command, shared by its menu item and its command-bar
// button: the enabled and checked states are set on the action only, so the
// two cannot disagree.
class CommandSet : public QObject
{
    Q_OBJECT

  public:
    // `run` carries out a command, whether its menu item or its button was clicked.
    CommandSet(QWidget* window, std::function<void(Command)> run);

    QAction* Action(Command c) const { return actions_[static_cast<std::size_t>(c)]; }
    void BuildMenus(QMenuBar* bar) const;
    // The command bar: nineteen captioned buttons and five separators.
    QToolBar* BuildBar(QWidget* parent);
    // Enabled states and check marks from the one table of rules.
    void Sync(const CommandStates& states);
    // A command-bar click: the first command whose bar caption equals the
    // clicked caption runs, as its menu item would. Returns whether one did.
    bool RunBarCaption(const QString& caption);

  private:
    std::array<QAction*, kCommandCount> actions_{};
};

} // namespace lanqing
