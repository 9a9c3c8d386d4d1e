#pragma once

// The frame of every fuzz target: an offscreen application (fonts and the
// picture plugins work as in the program) and a scratch directory, made once
// per process; a broken promise aborts, so that the fuzzer keeps the input.
#include "fuzz_inputs.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace lanqing::fuzz {

inline QString Scratch()
{
    static QTemporaryDir* dir = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "lanqing-fuzz";
        static char* argv[] = {name, nullptr};
        new QGuiApplication(argc, argv);
        auto* d = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/lanqing-fuzz-XXXXXX"));
        if (!d->isValid())
            std::abort();
        return d;
    }();
    return dir->path();
}

inline QByteArray Bytes(const std::uint8_t* data, std::size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

inline void Check(const QString& broken)
{
    if (broken.isEmpty())
        return;
    std::fprintf(stderr, "lanqing fuzz: %s\n", qPrintable(broken));
    std::abort();
}

} // namespace lanqing::fuzz

// Each target defines this.
QString RunOneInput(const QByteArray& data);

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    lanqing::fuzz::Scratch();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    lanqing::fuzz::Check(RunOneInput(lanqing::fuzz::Bytes(data, size)));
    return 0;
}
