/*
 * Replays stored fuzz inputs through the same entry points the fuzzer uses and expects every one
 * to report that nothing broke. Each Target pairs a directory name with a function that takes the
 * input bytes and a scratch directory and returns a description of what went wrong. Replay walks
 * fuzz/<kind>/<target name> under the source tree for every target and feeds each file to that
 * target's function. The two tests run this for the seed corpus and the regressions in turn.
 */
#include "fuzz_inputs.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace lanqing;

namespace {

struct Target
{
    const char* name;
    // Returns an empty string when the input ran cleanly, otherwise text describing what broke,
    // which the test prints beside the file path.
    QString (*run)(const QByteArray& data, const QString& scratch);
};

// The picker number target takes no scratch directory and ignores the path it is given.
const Target kTargets[] = {
    {"open_bmp",
     [](const QByteArray& d, const QString& s) { return fuzz::OpenPicture("bmp", d, s); }},
    {"open_jpeg",
     [](const QByteArray& d, const QString& s) { return fuzz::OpenPicture("jpeg", d, s); }},
    {"open_ico",
     [](const QByteArray& d, const QString& s) { return fuzz::OpenPicture("ico", d, s); }},
    {"open_wmf",
     [](const QByteArray& d, const QString& s) { return fuzz::OpenPicture("wmf", d, s); }},
    {"open_png",
     [](const QByteArray& d, const QString& s) { return fuzz::OpenPicture("png", d, s); }},
    {"open_gif",
     [](const QByteArray& d, const QString& s) { return fuzz::OpenPicture("gif", d, s); }},
    {"batch_script", [](const QByteArray& d, const QString& s) { return fuzz::RunScript(d, s); }},
    {"picker_number",
     [](const QByteArray& d, const QString&) { return fuzz::TypePickerNumber(d); }},
};

// Every input of a target's seed corpus and of its regressions (the inputs
// that once crashed, leaked, hung or broke a promise), run as the fuzzer
// runs them.
void Replay(const char* kind)
{
    // One scratch directory serves every target and input of a replay, and it is removed when
    // scratch leaves scope.
    QTemporaryDir scratch;
    int inputs = 0;
    for (const Target& t : kTargets) {
        const QString dir = QStringLiteral(LANQING_SOURCE_DIR "/fuzz/%1/%2")
                                .arg(QLatin1StringView(kind), QLatin1StringView(t.name));
        QDirIterator files(dir, QDir::Files);
        while (files.hasNext()) {
            const QString path = files.next();
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
            const QString broken = t.run(file.readAll(), scratch.path());
            EXPECT_TRUE(broken.isEmpty()) << path.toStdString() << ": " << broken.toStdString();
            ++inputs;
        }
    }
    // A wrong source path or an empty tree lists no files and would otherwise pass silently; the
    // count covers all targets together, so a single target without inputs does not fail here.
    EXPECT_GT(inputs, 0) << "no inputs found under fuzz/" << kind;
}

} // namespace

TEST(FuzzInputs, SeedCorporaRunCleanly)
{
    Replay("corpus");
}

TEST(FuzzInputs, RegressionsStayFixed)
{
    Replay("regressions");
}
