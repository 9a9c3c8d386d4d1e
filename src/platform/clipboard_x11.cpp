/*
 * Asks the owner of the CLIPBOARD selection for its TARGETS list through a hidden window on Qt's
 * own X connection, when built with the X11 option and running on X11; otherwise Create gives
 * nothing and Ask does nothing. Send starts the question and a single-shot timer, and the native
 * event filter catches the SelectionNotify that answers it. Heard is reached from that answer or
 * from the timeout, whichever comes first, and reports through the Answer callback unless a later
 * Ask is pending. The waiting and again flags in State are shared by Ask, Send, Heard, the filter
 * and the timer.
 */
#include "platform/clipboard_x11.h"

#include "platform/clipboard_types.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>

#include <cstdlib>
#include <utility>
#include <vector>

#if defined(LANQING_X11_CLIPBOARD) && QT_CONFIG(xcb)
#include <xcb/xcb.h>
#define LANQING_HAVE_X11_PROBE 1
#endif

namespace lanqing {

#ifdef LANQING_HAVE_X11_PROBE

struct X11ClipboardProbe::State : QAbstractNativeEventFilter
{
    xcb_connection_t* c = nullptr;
    xcb_window_t window = 0;
    xcb_atom_t clipboard = 0, targets = 0, property = 0;
    std::vector<xcb_atom_t> pictureTypes;
    Answer answered;
    QTimer timer;
    // waiting: a question is out and not yet heard. again: Ask was called meanwhile, so the coming
    // answer describes older content.
    bool waiting = false;
    bool again = false;

    void Send()
    {
        // The server passes the request to the owner, which writes the list into `property` on our
        // window and then sends SelectionNotify.
        xcb_convert_selection(c, window, clipboard, targets, property, XCB_CURRENT_TIME);
        xcb_flush(c);
        waiting = true;
        timer.start();
    }

    void Heard(bool picture, bool silent)
    {
        waiting = false;
        timer.stop();
        // A pending Ask means this answer is stale: the question goes out anew and the callback
        // hears only the fresh answer.
        if (std::exchange(again, false)) {
            Send();
            return;
        }
        answered(picture, silent);
    }

    // The X server, not the owner, answers this: it never waits for long.
    bool OffersPicture()
    {
        // The property is deleted as it is read (the 1), and at most 4096 32-bit units are
        // fetched, so only the first 4096 offered types are looked at.
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            c, xcb_get_property(c, 1, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 4096),
            nullptr);
        bool found = false;
        // A TARGETS list holds 32-bit atoms; a reply of any other format counts as offering no
        // picture.
        if (reply && reply->format == 32) {
            const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
            const int count = xcb_get_property_value_length(reply) / 4;
            for (int i = 0; i < count && !found; ++i)
                for (const xcb_atom_t type : pictureTypes)
                    found = found || atoms[i] == type;
        }
        std::free(reply);
        return found;
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        // The 0x7F mask drops the bit that marks an event sent by another client, which is how
        // owners deliver SelectionNotify.
        if ((event->response_type & 0x7F) != XCB_SELECTION_NOTIFY)
            return false;
        const auto* notify = reinterpret_cast<const xcb_selection_notify_event_t*>(event);
        if (notify->requestor != window)
            return false;
        // An answer that arrives after the timeout is still swallowed but reported to nobody. A
        // None property means the owner refused the request or there was no owner: no picture.
        if (waiting)
            Heard(notify->property != XCB_NONE && OffersPicture(), false);
        return true;
    }
};

namespace {

std::vector<xcb_atom_t> Intern(xcb_connection_t* c, const std::vector<QByteArray>& names)
{
    std::vector<xcb_intern_atom_cookie_t> cookies;
    for (const QByteArray& name : names)
        cookies.push_back(xcb_intern_atom(c, 0, quint16(name.size()), name.constData()));
    std::vector<xcb_atom_t> atoms;
    // Every intern request is sent before any reply is awaited, so all names cost one round trip.
    // A failed reply gives XCB_NONE.
    for (const xcb_intern_atom_cookie_t cookie : cookies) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookie, nullptr);
        atoms.push_back(reply ? reply->atom : XCB_NONE);
        std::free(reply);
    }
    return atoms;
}

} // namespace

std::unique_ptr<X11ClipboardProbe> X11ClipboardProbe::Create(Answer answered)
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c || xcb_connection_has_error(c))
        return nullptr;
    auto state = std::make_unique<State>();
    state->c = c;
    std::vector<QByteArray> names = {"CLIPBOARD", "TARGETS", "LANQING_CLIPBOARD_TARGETS"};
    for (const char* type : kClipboardPictureTypes)
        names.emplace_back(type);
    const std::vector<xcb_atom_t> atoms = Intern(c, names);
    state->clipboard = atoms[0];
    state->targets = atoms[1];
    state->property = atoms[2];
    state->pictureTypes.assign(atoms.begin() + 3, atoms.end());
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    state->window = xcb_generate_id(c);
    // A 1 x 1 input-only window that is never mapped; it serves only as the requestor of
    // conversions.
    xcb_create_window(c, XCB_COPY_FROM_PARENT, state->window, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, screen->root_visual, 0, nullptr);
    xcb_flush(c);
    state->answered = std::move(answered);
    state->timer.setSingleShot(true);
    state->timer.setInterval(kAnswerMs);
    State* s = state.get();
    // An owner silent for kAnswerMs counts as offering a picture, so Paste is not refused without
    // a look.
    QObject::connect(&state->timer, &QTimer::timeout, [s] { s->Heard(true, true); });
    QCoreApplication::instance()->installNativeEventFilter(s);
    return std::unique_ptr<X11ClipboardProbe>(new X11ClipboardProbe(std::move(state)));
}

X11ClipboardProbe::~X11ClipboardProbe()
{
    // The filter is removed before State is freed, so no later event reaches it.
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeNativeEventFilter(state_.get());
    xcb_destroy_window(state_->c, state_->window);
    xcb_flush(state_->c);
}

void X11ClipboardProbe::Ask()
{
    if (state_->waiting)
        state_->again = true;
    else
        state_->Send();
}

#else

struct X11ClipboardProbe::State
{
};

std::unique_ptr<X11ClipboardProbe> X11ClipboardProbe::Create(Answer)
{
    return nullptr;
}

X11ClipboardProbe::~X11ClipboardProbe() = default;

void X11ClipboardProbe::Ask() {}

#endif

X11ClipboardProbe::X11ClipboardProbe(std::unique_ptr<State> state) : state_(std::move(state)) {}

} // namespace lanqing
