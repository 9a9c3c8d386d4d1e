#pragma once

#include <QString>

#include <optional>

namespace lanqing {

enum class PickerBox
{
    SP,
    SZ,
    CS
};

// Leading numeric value of a text, the way the picker and the size box read
// numbers: blanks are skipped, then the longest prefix of sign, digits,
// decimal point and exponent counts; 0 when there is none ("12pt" -> 12).
double LeadingNumber(const QString& text);
// Whether the whole trimmed text is a number.
bool IsNumericText(const QString& text);
// Text form of a number: no trailing zeros, no decimal point for whole values.
QString NumberText(double value);

// The count picker: three boxes whose texts some figures read as numbers at
// each call, with the prompts and start values that the tool choice sets.
class Picker
{
  public:
    // Absent at start; the first tool choice creates it.
    Picker()
    {
        Recreate();
        Exists = false;
    }

    // The window exists (possibly hidden) and whether it is shown.
    bool Exists = false;
    bool Visible = false;
    // Counts the creations of the window: a new one is placed afresh.
    int Generation = 0;

    QString PLCaption, ZLCaption;
    bool SZShown = false, ZLShown = false, CSShown = false;

    const QString& Text(PickerBox box) const;
    // The figures read the boxes through this: the text as a decimal number.
    double Value(PickerBox box) const { return LeadingNumber(Text(box)); }

    // Text typed into a box, then the box's validation (the SZ rule depends on
    // the current tool).
    void Type(PickerBox box, const QString& text, int currentTool);

    // Destroyed and created again, hidden: start texts and captions.
    void Recreate();
    // Layout reset and the count prompt of a tool (Picker part of SelectTool).
    void ApplyTool(int tool);
    // Whether a tool shows the picker.
    static bool Prompts(int tool);

  private:
    void Validate(PickerBox box, int currentTool);

    QString sp_, sz_, cs_;
};

} // namespace lanqing
