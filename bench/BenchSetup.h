#pragma once

// What the benchmarks share: the photograph-like pictures they decode or
// reduce, the external tools they run, and the reporter that keeps each
// benchmark's time for the ratios printed at the end.

#include <benchmark/benchmark.h>

#include <QImage>
#include <QString>
#include <QStringList>

#include <map>
#include <string>
#include <vector>

namespace BenchSetup {

// Smooth gradients with a little noise, like a photograph; the same picture
// for the same size on every run.
QImage PhotoLikePicture(int width, int height);

// Runs a program to its end; true when it exited with 0 within timeoutMs.
bool RunTool(const QString& program, const QStringList& args, int timeoutMs);

// A 6000 x 4000 photograph (ImageMagick plasma with noise) as a PPM in
// folder, made once and kept for the next run; empty when it cannot be made.
QString PhotoPpm(const QString& folder);

// The same photograph as a quality-90 JPEG (cjpeg) in folder, made once and
// kept; empty when it cannot be made.
QString PhotoJpeg(const QString& folder);

// Spawns args (args[0] found on the PATH, the list ending in nullptr), with
// its standard output to /dev/null when quiet, and waits for it; the child's
// CPU time in ms is added to childCpuMs. False when it could not run or
// failed.
bool SpawnAndWait(const std::vector<const char*>& args, bool quiet, double* childCpuMs);

// Shows the usual table and keeps each benchmark's real and process CPU
// time: the named aggregate's (median, mean) when repeated, else the run's.
class TTimesReporter : public benchmark::ConsoleReporter {
public:
    explicit TTimesReporter(std::string aggregate = "median") : Aggregate(std::move(aggregate)) {}

    std::map<std::string, double> times;     // wall clock
    std::map<std::string, double> cpuTimes;  // all threads of the process

    void ReportRuns(const std::vector<Run>& runs) override;

private:
    std::string Aggregate;
};

} // namespace BenchSetup
