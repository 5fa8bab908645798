// SPDX-License-Identifier: LGPL-2.1-or-later
// What people type: reading a quantity from text next to UDUNITS-2 parsing
// the same text, and the forgiving matching and completion on their own.
// Names are "<operation>/<library>", as in velmora_bench.
#include <Velmora/converter.h>
#include <Velmora/parseresult.h>

#include <benchmark/benchmark.h>
#include <udunits2.h>

#include "udunits_system.h"

#include <QLocale>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace Velmora;

namespace
{

constexpr char quantity[] = "100 km/h";

void parseVelmora(benchmark::State &state)
{
    const Converter converter;
    const QString text = QString::fromUtf8(quantity);
    const QLocale locale = QLocale::c();
    if (!converter.parse(text, locale).isValid()) {
        state.SkipWithError("Velmora does not read the text");
        return;
    }
    for (auto _ : state) {
        ParseResult result = converter.parse(text, locale);
        benchmark::DoNotOptimize(result);
    }
    state.SetLabel(quantity);
}

// The same text as a scaled unit; ut_parse takes UTF-8 bytes, while Velmora
// is handed the QString an application already holds.
void parseUdunits(benchmark::State &state)
{
    ut_system *system = udunitsSystem();
    for (auto _ : state) {
        ut_unit *unit = ut_parse(system, quantity, UT_UTF8);
        benchmark::DoNotOptimize(unit);
        ut_free(unit);
    }
    state.SetLabel(quantity);
}

void parseMixedVelmora(benchmark::State &state)
{
    const Converter converter;
    const QString text = QStringLiteral("5 ft 3 in to cm");
    for (auto _ : state) {
        ParseResult result = converter.parse(text, QLocale::c());
        benchmark::DoNotOptimize(result);
    }
    state.SetLabel("5 ft 3 in to cm");
}

void matchMisspeltVelmora(benchmark::State &state, const char *text)
{
    const Converter converter;
    const QString name = QString::fromUtf8(text);
    const QList<UnitMatch> matches = converter.matchUnits(name);
    if (matches.isEmpty() || matches.front().kind() != UnitMatch::MisspeltMatch) {
        state.SkipWithError("not matched as a misspelling");
        return;
    }
    for (auto _ : state) {
        QList<UnitMatch> found = converter.matchUnits(name);
        benchmark::DoNotOptimize(found);
    }
    state.SetLabel(text);
}

void completeVelmora(benchmark::State &state, const char *text)
{
    const Converter converter;
    const QString prefix = QString::fromUtf8(text);
    for (auto _ : state) {
        QList<UnitMatch> found = converter.completeUnits(prefix);
        benchmark::DoNotOptimize(found);
    }
    state.SetLabel(text);
}

// Texts as people type them: plain amounts, forgiving names, compound and
// common names, numbers in other forms, mixed amounts, queries with and
// without a keyword, and refusals.
constexpr const char *corpus[] = {
    "100 km/h", "5 feet", "6 ft 2 in", "72 inches", "10 lbs", "2 stone", "5 kg in lbs", "1 cup in ml",
    "2 tbsp", "1 pint", "1 gallon", "100 mph", "60 mph in km/h", "30 mpg in l/100km", "10 km in miles",
    "1 inch in cm", "1 kwh in J", "200 kcal in kJ", "1 hp", "1 GB in MB", "1 GiB in MB", "8 bits",
    "30 psi", "1 atm", "20 °C", "20 deg C", "68 F", "0 K in °C", "-40 C in F", "45° in rad", "1 week",
    "1 µs", "60 RPM in Hz", "10 knots", "9.81 m/s^2", "1 acre in m²", "1 sq ft", "1 square mile",
    "1 cubic foot", "1 L in cubic inches", "1 fl oz", "1 ozt", "1 light year", "1 angstrom",
    "1 nautical mile", "1 kΩ", "30 dBm in W", "1 km per hour", "30 pounds per square inch",
    "1 UK gallon", "½ cup", "1½ in", "4.2×10⁻¹² m", "4.2 x 10^-12 m", "12 ft + 3 in", "5′ 3″",
    "5'3\"", "1° 30′", "100 km mi", "1 kilometre m", "500 gm", "1 ha", "100 centigrade", "1 kilomter",
    "1 farenheit", "2 Kilometers", "1 KM", "5 ft 3 in in cm", "1 h 30 min 15 s in s",
    "6 liters per 100 kilometers", "3 metre3", "3 fot m", "1 MM", "3 parsnips", "100 km in parsnips",
    "1,5 km", "1.2.3 m",
};

long minorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// The first search of a process builds the search structures: timed alone,
// with the minor page faults it takes (fresh memory it touches). A parse of
// exactly named units, a match of a misspelling or a completion, after the
// first Converter.
int firstSearch(const char *what)
{
    const Converter converter;
    const long faults = minorFaults();
    const auto start = std::chrono::steady_clock::now();
    bool found = false;
    if (std::strcmp(what, "--first-parse") == 0) {
        found = converter.parse(QStringLiteral("100 km in mi"), QLocale::c()).isValid();
    } else if (std::strcmp(what, "--first-match") == 0) {
        found = !converter.matchUnits(QStringLiteral("kilomter")).isEmpty();
    } else {
        found = !converter.completeUnits(QStringLiteral("ki")).isEmpty();
    }
    const auto end = std::chrono::steady_clock::now();
    const long faulted = minorFaults() - faults;
    std::printf("%lld %d %ld\n",
                static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(end - start).count()),
                int(found), faulted);
    return found ? 0 : 1;
}

// Each text of the corpus on its own: the median of its repetitions, then
// the median, 90th percentile and worst of those across the corpus.
void parseCorpusVelmora(benchmark::State &state)
{
    const Converter converter;
    const QLocale locale = QLocale::c();
    std::vector<QString> texts;
    for (const char *text : corpus)
        texts.push_back(QString::fromUtf8(text));
    for (auto _ : state) {
        for (const QString &text : texts) {
            ParseResult result = converter.parse(text, locale);
            benchmark::DoNotOptimize(result);
        }
    }
    constexpr int repetitions = 201;
    std::vector<double> medians;
    double worst = 0;
    std::size_t worstText = 0;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        std::vector<double> times;
        for (int r = 0; r < repetitions; ++r) {
            const auto start = std::chrono::steady_clock::now();
            ParseResult result = converter.parse(texts[i], locale);
            benchmark::DoNotOptimize(result);
            const auto end = std::chrono::steady_clock::now();
            times.push_back(std::chrono::duration<double, std::nano>(end - start).count());
        }
        std::nth_element(times.begin(), times.begin() + repetitions / 2, times.end());
        medians.push_back(times[repetitions / 2]);
        if (medians.back() > worst) {
            worst = medians.back();
            worstText = i;
        }
    }
    std::sort(medians.begin(), medians.end());
    state.counters["median_ns"] = medians[medians.size() / 2];
    state.counters["p90_ns"] = medians[medians.size() * 9 / 10];
    state.counters["worst_ns"] = worst;
    state.counters["texts"] = double(texts.size());
    state.SetLabel(std::string("worst: ") + corpus[worstText]);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 2
        && (std::strcmp(argv[1], "--first-parse") == 0 || std::strcmp(argv[1], "--first-match") == 0
            || std::strcmp(argv[1], "--first-complete") == 0))
        return firstSearch(argv[1]);
    udunitsSystem();
    const Converter warm;
    // The search structures are built at first use, before any timing.
    warm.matchUnits(QStringLiteral("km"));

    benchmark::RegisterBenchmark("parse/velmora", parseVelmora);
    benchmark::RegisterBenchmark("parse/udunits", parseUdunits);
    benchmark::RegisterBenchmark("parse mixed query/velmora", parseMixedVelmora);
    benchmark::RegisterBenchmark("parse corpus/velmora", parseCorpusVelmora);
    benchmark::RegisterBenchmark("match misspelt/velmora", matchMisspeltVelmora, "kilomter");
    benchmark::RegisterBenchmark("match misspelt long/velmora", matchMisspeltVelmora, "kilometres per hour");
    benchmark::RegisterBenchmark("complete two letters/velmora", completeVelmora, "ki");
    benchmark::RegisterBenchmark("complete one letter/velmora", completeVelmora, "m");

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
