#pragma once

#include <QObject>

#include <functional>
#include <memory>

namespace lanqing {

// Asks the owner of the X11 clipboard which types it offers, on the
// application's own display connection, and hears the answer as an event:
// the event loop never waits for it, so an owner that does not answer costs
// nothing but the answer. Qt's clipboard waits up to five seconds for each
// question instead, with the whole window frozen.
class X11ClipboardProbe : public QObject
{
  public:
    // `answered(picture, silent)`: whether a picture type is offered, or that
    // the owner gave no answer in time.
    using Answer = std::function<void(bool picture, bool silent)>;
    // Nothing unless the application runs on an X11 display.
    static std::unique_ptr<X11ClipboardProbe> Create(Answer answered);
    ~X11ClipboardProbe() override;

    // A question about the clipboard's present content. The answer to one
    // still due is dropped: the question is asked again once it is heard.
    void Ask();

    // How long an owner may take before it counts as silent.
    static constexpr int kAnswerMs = 1000;

    struct State;

  private:
    explicit X11ClipboardProbe(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

} // namespace lanqing
