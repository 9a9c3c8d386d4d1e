// Opens each input as a picture file of one format into the canvas.
#include "fuzz_target.h"

QString RunOneInput(const QByteArray& data)
{
    return lanqing::fuzz::OpenPicture(LANQING_FUZZ_FORMAT, data, lanqing::fuzz::Scratch());
}
