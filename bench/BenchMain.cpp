// Google Benchmark's own main, with the Qt application object the coroutines' event loop needs; or,
// with the review's first-call flag, the fresh run that times that call.
#include "bench/ReviewFirstCall.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <cstring>

int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], ww::bench::reviewFirstCallFlag) == 0)
        return ww::bench::reviewFirstCall(QString::fromLocal8Bit(argv[2]));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    QCoreApplication application(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
