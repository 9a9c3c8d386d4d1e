#pragma once

class QWidget;

namespace lanqing {

class ReadMeWindow
{
  public:
    static void ShowReadMe(QWidget* parent);
};

class AboutWindow
{
  public:
    static void ShowAbout(QWidget* parent);
};

} // namespace lanqing
