/*
 * Times the conversion of coordinates between whole-number and decimal text, both ways, and the
 * distance between two fixed points. Each conversion cycles through four texts of different length
 * and sign.
 */
#include "Coordinates.h"
#include "Distances.h"

#include <benchmark/benchmark.h>

#include <array>

namespace {

const std::array<QString, 4> kIntegerForm = {"512345", "-17999999", "12", "489517"};
// Two entries have six decimals, one more than hundred-thousandths of a degree can hold.
const std::array<QString, 4> kDecimalForm = {"5.12345", "-179.999991", "0.00012", "48.856613"};

void BM_TomTom2Google(benchmark::State &state)
{
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(TomTom2Google(kIntegerForm[i++ % kIntegerForm.size()]));
}
BENCHMARK(BM_TomTom2Google);

void BM_Google2TomTom(benchmark::State &state)
{
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(Google2TomTom(kDecimalForm[i++ % kDecimalForm.size()]));
}
BENCHMARK(BM_Google2TomTom);

void BM_GetDistanceBetween(benchmark::State &state)
{
    TLocation a, b;
    a.lat = "52.37022";
    a.lng = "4.89517";
    b.lat = "48.85661";
    b.lng = "2.35222";
    for (auto _ : state)
        benchmark::DoNotOptimize(GetDistanceBetween(a, b));
}
BENCHMARK(BM_GetDistanceBetween);

} // namespace
