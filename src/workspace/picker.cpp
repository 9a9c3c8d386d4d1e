#include "workspace/picker.h"

#include <QRegularExpression>

#include <cmath>

namespace lanqing {

namespace {

struct CountPrompt
{
    int tool;
    const char* plCaption;
    const char* spStart;
    const char* zlCaption; // nullptr: SZ stays hidden; "" : SZ shown without its label
    const char* szStart;
    const char* csStart; // nullptr: CS stays hidden
};

// clang-format off
constexpr CountPrompt kPrompts[] = {
    {8,   "圆角框的半径：", "15", nullptr, nullptr, nullptr},
    {11,  "波形周期数为：", "2",  nullptr, nullptr, nullptr},
    {108, "波形周期数为：", "2",  nullptr, nullptr, nullptr},
    {17,  "水平方向分为：", "5",  "竖直方向分为：", "5", nullptr},
    {18,  "水平方向分为：", "5",  "竖直方向分为：", "5", nullptr},
    {67,  "水平方向分为：", "5",  "竖直方向分为：", "5", nullptr},
    {68,  "水平方向分为：", "5",  "竖直方向分为：", "5", nullptr},
    {19,  "杆的粗细设为：", "3",  nullptr, nullptr, nullptr},
    {32,  "同心圆的个数：", "2",  nullptr, nullptr, nullptr},
    {33,  "圆环的粗细为：", "6",  nullptr, nullptr, nullptr},
    {34,  "摆球的直径为：", "4",  nullptr, nullptr, nullptr},
    {38,  "弹簧的长度为：", "5",  nullptr, nullptr, nullptr},
    {42,  "轮子的直径为：", "6",  nullptr, nullptr, nullptr},
    {69,  "平行线的条数：", "5",  nullptr, nullptr, nullptr},
    {70,  "螺旋线的条数：", "5",  nullptr, nullptr, nullptr},
    {107, "螺旋线的条数：", "5",  nullptr, nullptr, nullptr},
    {72,  "原线圈的匝数：", "10", "副线圈的匝数：", "5", nullptr},
    {117, "螺旋线的圈数：", "1",  nullptr, nullptr, nullptr},
    {118, "指数 N 取值：",  "2",  "", "0", "0"},
    {119, "底数 C 取值：",  "2",  "", "0", "0"},
    {152, "台阶的阶数为：", "6",  nullptr, nullptr, nullptr},
    {153, "打点的个数为：", "6",  nullptr, nullptr, nullptr},
    {154, "游标卡尺分度：", "50", nullptr, nullptr, nullptr},
};
// clang-format on

const CountPrompt* PromptOf(int tool)
{
    for (const CountPrompt& p : kPrompts)
        if (p.tool == tool)
            return &p;
    return nullptr;
}

} // namespace

namespace {

// The blanks a number may carry. Other white space (a vertical tab, an
// ideographic space) is no blank: it ends the number.
bool IsBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// ASCII digits only: the conversion does not read other scripts' digits.
const QString kNumberPattern =
    QStringLiteral("[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eEdD][+-]?[0-9]+)?");

} // namespace

double LeadingNumber(const QString& text)
{
    QString s;
    for (QChar c : text)
        if (!IsBlank(c))
            s.append(c);
    static const QRegularExpression prefix(QStringLiteral("^") + kNumberPattern);
    const QRegularExpressionMatch m = prefix.match(s);
    if (!m.hasMatch())
        return 0;
    QString number = m.captured(0);
    number.replace(u'd', u'e').replace(u'D', u'e');
    bool ok = false;
    const double v = number.toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0;
}

// Numeric when the text between its outer blanks is one number, so that the
// value shown is the value the figures read.
bool IsNumericText(const QString& text)
{
    static const QRegularExpression whole(QStringLiteral("^") + kNumberPattern +
                                          QStringLiteral("$"));
    qsizetype from = 0, to = text.size();
    while (from < to && IsBlank(text[from]))
        ++from;
    while (to > from && IsBlank(text[to - 1]))
        --to;
    QString t = text.mid(from, to - from);
    if (!whole.match(t).hasMatch())
        return false;
    // Beyond the range of a double (1e400, 1e-400) the number is not read.
    bool ok = false;
    const double v = t.replace(u'd', u'e').replace(u'D', u'e').toDouble(&ok);
    return ok && std::isfinite(v);
}

QString NumberText(double value)
{
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(static_cast<long long>(value));
    return QString::number(value, 'g', 15);
}

const QString& Picker::Text(PickerBox box) const
{
    switch (box) {
    case PickerBox::SP:
        return sp_;
    case PickerBox::SZ:
        return sz_;
    case PickerBox::CS:
        return cs_;
    }
    return sp_;
}

void Picker::Type(PickerBox box, const QString& text, int currentTool)
{
    (box == PickerBox::SP ? sp_ : box == PickerBox::SZ ? sz_ : cs_) = text;
    Validate(box, currentTool);
}

// Each correction sets the box's text, which runs the validation again; the
// second pass finds the text valid.
void Picker::Validate(PickerBox box, int currentTool)
{
    QString& text = box == PickerBox::SP ? sp_ : box == PickerBox::SZ ? sz_ : cs_;
    if (!IsNumericText(text))
        text = NumberText(LeadingNumber(text));
    const bool mustBePositive =
        box == PickerBox::SP || (box == PickerBox::SZ && currentTool != 118 && currentTool != 119);
    if (mustBePositive && !(LeadingNumber(text.trimmed()) > 0))
        text = QStringLiteral("5");
}

void Picker::Recreate()
{
    ++Generation;
    Exists = true;
    Visible = false;
    sp_ = sz_ = cs_ = QStringLiteral("5");
    PLCaption = QStringLiteral("水平方向分为：");
    ZLCaption = QStringLiteral("竖直方向分为：");
    SZShown = ZLShown = true;
    CSShown = false;
}

bool Picker::Prompts(int tool)
{
    return PromptOf(tool) != nullptr;
}

void Picker::ApplyTool(int tool)
{
    const CountPrompt* p = PromptOf(tool);
    if (p) {
        Exists = true;
        Visible = true;
    } else {
        Recreate();
    }
    SZShown = ZLShown = CSShown = false;
    if (!p)
        return;
    PLCaption = QString::fromUtf8(p->plCaption);
    sp_ = QString::fromUtf8(p->spStart);
    if (p->zlCaption) {
        if (*p->zlCaption) {
            ZLCaption = QString::fromUtf8(p->zlCaption);
            ZLShown = true;
        }
        sz_ = QString::fromUtf8(p->szStart);
        SZShown = true;
    }
    if (p->csStart) {
        cs_ = QString::fromUtf8(p->csStart);
        CSShown = true;
    }
}

} // namespace lanqing
