// Types each input into a box of the count picker.
#include "fuzz_target.h"

QString RunOneInput(const QByteArray& data)
{
    return lanqing::fuzz::TypePickerNumber(data);
}
