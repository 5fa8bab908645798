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

#include <cstdio>
#include <cstdlib>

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

} // namespace

int main(int argc, char **argv)
{
    udunitsSystem();
    const Converter warm;
    // The search structures are built at first use, before any timing.
    warm.matchUnits(QStringLiteral("km"));

    benchmark::RegisterBenchmark("parse/velmora", parseVelmora);
    benchmark::RegisterBenchmark("parse/udunits", parseUdunits);
    benchmark::RegisterBenchmark("parse mixed query/velmora", parseMixedVelmora);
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
