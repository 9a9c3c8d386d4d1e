#include "app/satellite_look.h"

#include <QComboBox>
#include <QLabel>
#include <QPalette>
#include <QSignalBlocker>
#include <QWidget>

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
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button})
        palette.setColor(role, QColorOf(background));
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, QColorOf(text));
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

void ShowComboText(QComboBox* box, const QString& text)
{
    if (box->currentText() == text)
        return;
    const QSignalBlocker block(box);
    box->setEditText(text);
}

} // namespace lanqing
