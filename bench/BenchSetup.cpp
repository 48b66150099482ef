/*
 * Shared helpers for the benchmarks: a repeatable test picture built in memory, test photos made
 * on disk by external tools and kept in a folder, runners for child processes, and a reporter that
 * keeps each benchmark's times. PhotoJpeg calls PhotoPpm first, so the JPEG needs both convert and
 * cjpeg. Once the JPEG is made the PPM is deleted, so a later PhotoPpm call makes it again.
 * SpawnAndWait adds each child's CPU time to a total the caller keeps across calls.
 */
#include "BenchSetup.h"

#include <QFileInfo>
#include <QProcess>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char** environ;

namespace BenchSetup {

QImage PhotoLikePicture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    // A fixed seed and a linear congruential step that wraps modulo 2^32 give the same noise for
    // the same size.
    uint32_t noise = 12345;
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            noise = noise * 1103515245u + 12345u;
            // The top noise bits add 0 to 15 to the gradient, and & 255 wraps it: x + y = 5200
            // gives 260 + n, which becomes 4 + n.
            const uint32_t r = uint32_t((x + y) / 20 + (noise >> 28)) & 255;
            const uint32_t g = uint32_t(y / 8 + (noise >> 29)) & 255;
            const uint32_t b = uint32_t(x / 12 + (noise >> 27)) & 255;
            row[x] = 0xFF000000u | r << 16 | g << 8 | b;
        }
    }
    return image;
}

bool RunTool(const QString& program, const QStringList& args, int timeoutMs)
{
    QProcess process;
    process.start(program, args);
    return process.waitForFinished(timeoutMs) && process.exitStatus() == QProcess::NormalExit
           && process.exitCode() == 0;
}

QString PhotoPpm(const QString& folder)
{
    const QString ppm = folder + "/photo-6000x4000.ppm";
    if (QFileInfo::exists(ppm))
        return ppm;
    if (!RunTool("convert", {"-size", "6000x4000", "plasma:fractal", "-attenuate", "0.4", "+noise", "Gaussian", ppm},
                 1800000))
        return QString();
    return ppm;
}

QString PhotoJpeg(const QString& folder)
{
    const QString jpeg = folder + "/photo-6000x4000.jpg";
    if (QFileInfo::exists(jpeg))
        return jpeg;
    const QString ppm = PhotoPpm(folder);
    if (ppm.isEmpty() || !RunTool("cjpeg", {"-quality", "90", "-outfile", jpeg, ppm}, 600000))
        return QString();
    // The PPM is deleted only after cjpeg has made the JPEG.
    QFile::remove(ppm);
    return jpeg;
}

bool SpawnAndWait(const std::vector<const char*>& args, bool quiet, double* childCpuMs)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (quiet)
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int status = 0;
    rusage usage{};
    // wait4 both reaps the child and fills its rusage; success also needs a normal exit with code
    // 0.
    const bool ran = posix_spawnp(&pid, args[0], &actions, nullptr, const_cast<char* const*>(args.data()), environ) == 0
        && wait4(pid, &status, 0, &usage) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    posix_spawn_file_actions_destroy(&actions);
    if (ran)
        *childCpuMs += (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3
                       + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    return ran;
}

void TTimesReporter::ReportRuns(const std::vector<Run>& runs)
{
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        if (run.run_type == Run::RT_Iteration || run.aggregate_name == Aggregate) {
            // Both maps are keyed by function name, so a later run of the same benchmark
            // overwrites an earlier one.
            times[run.run_name.function_name] = run.GetAdjustedRealTime();
            cpuTimes[run.run_name.function_name] = run.GetAdjustedCPUTime();
        }
    }
}

} // namespace BenchSetup
