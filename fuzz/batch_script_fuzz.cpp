// Runs each input as a batch script.
#include "fuzz_target.h"

QString RunOneInput(const QByteArray& data)
{
    return lanqing::fuzz::RunScript(data, lanqing::fuzz::Scratch());
}
