#pragma once

#include <QDialog>

namespace lanqing {

// "软件说明": a short guide to using the program on top; under it the
// program's name and the maker's contact lines (a click on them opens the
// web site) beside the version history. Modeless, one at most.
class ReadMeWindow : public QDialog
{
    Q_OBJECT

  public:
    explicit ReadMeWindow(QWidget* parent = nullptr);

    // Creates the window on first use, brings the same one forward afterwards.
    static void ShowReadMe(QWidget* parent);
    // The open window, or nullptr.
    static ReadMeWindow* Instance();

    // The texts of the three boxes. The guide is the README's too.
    static QString UsageText();
    static QString AboutText();
    static QString HistoryText();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* aboutView_ = nullptr;
};

// "关于“岚青”": six lines, the e-mail and web lines clickable. Modeless, one at most.
class AboutWindow : public QDialog
{
    Q_OBJECT

  public:
    explicit AboutWindow(QWidget* parent = nullptr);

    static void ShowAbout(QWidget* parent);
    static AboutWindow* Instance();
};

} // namespace lanqing
