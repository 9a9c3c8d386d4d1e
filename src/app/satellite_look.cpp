/*
 * Helpers shared by the small floating windows: their font, captions, colours, on-screen
 * placement, and writing a combo box's text without raising its change signals.
 */
#include "app/satellite_look.h"

#include <QComboBox>
#include <QLabel>
#include <QPalette>
#include <QScreen>
#include <QSignalBlocker>
#include <QWidget>

#include <algorithm>

namespace lanqing {

QFont SatelliteFont()
{
    QFont font(QStringLiteral("WenQuanYi Zen Hei"));
    font.setPixelSize(12);
    return font;
}

QLabel* MakeCaption(QWidget* parent, const QString& text, QPoint at, int width)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(at.x(), at.y(), width, 16);
    return label;
}

void SetColours(QWidget* widget, Colour background, Colour text)
{
    QPalette palette = widget->palette();
    // Background roles cover plain widgets, the text area of editable boxes and buttons; the text
    // roles match them.
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button})
        palette.setColor(role, QColorOf(background));
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, QColorOf(text));
    widget->setPalette(palette);
    // Without auto fill the Window colour would not be painted behind the widget.
    widget->setAutoFillBackground(true);
}

QPoint KeptOnScreen(QPoint wanted, QSize outer, const QWidget* mainWindow)
{
    const QScreen* screen = mainWindow ? mainWindow->screen() : nullptr;
    if (!screen)
        return wanted;
    const QRect area = screen->availableGeometry();
    // A window larger than the area keeps its top-left corner inside.
    const int x = std::max(std::min(wanted.x(), area.right() + 1 - outer.width()), area.left());
    const int y = std::max(std::min(wanted.y(), area.bottom() + 1 - outer.height()), area.top());
    return {x, y};
}

void ShowComboText(QComboBox* box, const QString& text)
{
    // Equal text is left alone, so the cursor and any edit in progress are not reset.
    if (box->currentText() == text)
        return;
    // The blocker keeps editTextChanged from firing, so writing the core's text does not send it
    // back to the core.
    const QSignalBlocker block(box);
    box->setEditText(text);
}

} // namespace lanqing
