// SPDX-License-Identifier: LGPL-2.1-or-later
// Velmora and UDUNITS-2 doing the same work in the same run. Every benchmark
// is named "<operation>/<library>" so that bench/run can pair them up.
#include <Velmora/conversion.h>
#include <Velmora/converter.h>
#include <Velmora/value.h>

#include <benchmark/benchmark.h>
#include <udunits2.h>

#include "udunits_system.h"

#include <QLocale>

#include <libintl.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace Velmora;

namespace
{

// The conversion every library runs: "100 km/h in mph". Until the
// registry knows speeds, kilometers to miles stands in. UDUNITS-2 spells the
// mile per hour "mile/hour": its "mph" is a milliphot.
struct ConversionNames {
    QString velmoraFrom;
    QString velmoraTo;
    std::string udunitsFrom;
    std::string udunitsTo;
};

const ConversionNames &conversionNames()
{
    static const ConversionNames names = [] {
        const Converter converter;
        if (converter.unit(QStringLiteral("km/h")).isValid() && converter.unit(QStringLiteral("mph")).isValid())
            return ConversionNames{QStringLiteral("km/h"), QStringLiteral("mph"), "km/h", "mile/hour"};
        return ConversionNames{QStringLiteral("km"), QStringLiteral("mi"), "km", "mile"};
    }();
    return names;
}

ut_unit *parseOrDie(const std::string &name)
{
    ut_unit *unit = ut_parse(udunitsSystem(), name.c_str(), UT_UTF8);
    if (!unit) {
        std::fprintf(stderr, "UDUNITS-2 does not know %s\n", name.c_str());
        std::exit(1);
    }
    return unit;
}

// A prepared UDUNITS-2 converter for the resolved-unit and thread benchmarks.
struct PreparedUdunits {
    ut_unit *from;
    ut_unit *to;
    cv_converter *converter;
};

const PreparedUdunits &preparedUdunits()
{
    static const PreparedUdunits prepared = [] {
        const ConversionNames &names = conversionNames();
        PreparedUdunits p{parseOrDie(names.udunitsFrom), parseOrDie(names.udunitsTo), nullptr};
        p.converter = ut_get_converter(p.from, p.to);
        if (!p.converter) {
            std::fprintf(stderr, "UDUNITS-2 cannot convert %s to %s\n", names.udunitsFrom.c_str(),
                         names.udunitsTo.c_str());
            std::exit(1);
        }
        return p;
    }();
    return prepared;
}

// Varies the input a little so that no call can be folded into a constant.
inline double nextInput(double &x)
{
    x += 1.0;
    if (x > 1000.0)
        x = 100.0;
    return x;
}

// Start-up and heap are measured by separate processes (velmora_startup,
// udunits_startup); everything here runs on a registry that already exists.

void lookupVelmora(benchmark::State &state, const QString &name)
{
    const Converter converter;
    const Unit found = converter.unit(name);
    state.SetLabel(found.isValid() ? std::to_string(found.categoryId()) : std::string("miss"));
    for (auto _ : state) {
        Unit unit = converter.unit(name);
        benchmark::DoNotOptimize(unit);
    }
}

void lookupUdunits(benchmark::State &state, const std::string &name)
{
    ut_system *system = udunitsSystem();
    for (auto _ : state) {
        ut_unit *unit = ut_parse(system, name.c_str(), UT_UTF8);
        benchmark::DoNotOptimize(unit);
        ut_free(unit);
    }
}

void convertByNameVelmora(benchmark::State &state)
{
    const ConversionNames &names = conversionNames();
    double x = 100.0;
    for (auto _ : state) {
        const Value result = Value(nextInput(x), names.velmoraFrom).convertTo(names.velmoraTo);
        benchmark::DoNotOptimize(result.number());
    }
}

void convertByNameUdunits(benchmark::State &state)
{
    const ConversionNames &names = conversionNames();
    ut_system *system = udunitsSystem();
    double x = 100.0;
    for (auto _ : state) {
        ut_unit *from = ut_parse(system, names.udunitsFrom.c_str(), UT_UTF8);
        ut_unit *to = ut_parse(system, names.udunitsTo.c_str(), UT_UTF8);
        cv_converter *converter = ut_get_converter(from, to);
        benchmark::DoNotOptimize(cv_convert_double(converter, nextInput(x)));
        cv_free(converter);
        ut_free(to);
        ut_free(from);
    }
}

void convertResolvedVelmora(benchmark::State &state)
{
    const Converter converter;
    const Unit from = converter.unit(conversionNames().velmoraFrom);
    const Unit to = converter.unit(conversionNames().velmoraTo);
    double x = 100.0;
    for (auto _ : state) {
        const Value result = converter.convert(Value(nextInput(x), from), to);
        benchmark::DoNotOptimize(result.number());
    }
}

void convertResolvedUdunits(benchmark::State &state)
{
    const cv_converter *converter = preparedUdunits().converter;
    double x = 100.0;
    for (auto _ : state)
        benchmark::DoNotOptimize(cv_convert_double(converter, nextInput(x)));
}

// The floor: a factor into the base unit and one out of it.
void convertResolvedBare(benchmark::State &state)
{
    const Converter converter;
    double toBase = converter.unit(conversionNames().velmoraFrom).toDefault(1.0);
    double fromBase = converter.unit(conversionNames().velmoraTo).toDefault(1.0);
    double x = 100.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(toBase);
        benchmark::DoNotOptimize(fromBase);
        benchmark::DoNotOptimize(nextInput(x) * toBase / fromBase);
    }
}

// A conversion prepared once, applied to one number at a time.
void convertPreparedVelmora(benchmark::State &state)
{
    const Converter converter;
    const Conversion conversion(converter.unit(conversionNames().velmoraFrom),
                                converter.unit(conversionNames().velmoraTo));
    double x = 100.0;
    for (auto _ : state)
        benchmark::DoNotOptimize(conversion.convert(nextInput(x)));
}

void convertPreparedUdunits(benchmark::State &state)
{
    const cv_converter *converter = preparedUdunits().converter;
    double x = 100.0;
    for (auto _ : state)
        benchmark::DoNotOptimize(cv_convert_double(converter, nextInput(x)));
}

// A million numbers converted from one array into another.
constexpr std::size_t batchSize = 1000000;

std::vector<double> batchInput()
{
    std::vector<double> numbers(batchSize);
    for (std::size_t i = 0; i < batchSize; ++i)
        numbers[i] = 100.0 + double(i % 1000);
    return numbers;
}

void convertBatchVelmora(benchmark::State &state)
{
    const Converter converter;
    const Conversion conversion(converter.unit(conversionNames().velmoraFrom),
                                converter.unit(conversionNames().velmoraTo));
    const std::vector<double> numbers = batchInput();
    std::vector<double> results(batchSize);
    for (auto _ : state) {
        conversion.convert(numbers.data(), results.data(), qsizetype(batchSize));
        benchmark::DoNotOptimize(results.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * qint64(batchSize));
}

void convertBatchUdunits(benchmark::State &state)
{
    const cv_converter *converter = preparedUdunits().converter;
    const std::vector<double> numbers = batchInput();
    std::vector<double> results(batchSize);
    for (auto _ : state) {
        cv_convert_doubles(converter, numbers.data(), batchSize, results.data());
        benchmark::DoNotOptimize(results.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * qint64(batchSize));
}

// The floor of any pass over the arrays: copying them.
void convertBatchMemcpy(benchmark::State &state)
{
    const std::vector<double> numbers = batchInput();
    std::vector<double> results(batchSize);
    for (auto _ : state) {
        std::memcpy(results.data(), numbers.data(), batchSize * sizeof(double));
        benchmark::DoNotOptimize(results.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * qint64(batchSize));
}

void renderVelmora(benchmark::State &state)
{
    const Value value = Value(100.0, conversionNames().velmoraFrom).convertTo(conversionNames().velmoraTo);
    state.SetLabel(value.toString().toStdString());
    for (auto _ : state) {
        QString text = value.toString();
        benchmark::DoNotOptimize(text);
    }
}

// A whole amount, which takes its count's plural form.
void renderCountVelmora(benchmark::State &state)
{
    const Value value(3.0, conversionNames().velmoraTo);
    state.SetLabel(value.toString().toStdString());
    for (auto _ : state) {
        QString text = value.toString();
        benchmark::DoNotOptimize(text);
    }
}

// The amount with the unit's symbol, as tables and plots label numbers.
void renderSymbolVelmora(benchmark::State &state)
{
    const Value value = Value(100.0, conversionNames().velmoraFrom).convertTo(conversionNames().velmoraTo);
    state.SetLabel(value.toSymbolString().toStdString());
    for (auto _ : state) {
        QString text = value.toSymbolString();
        benchmark::DoNotOptimize(text);
    }
}

// German messages and a German default locale while it lives.
class GermanMessages
{
public:
    GermanMessages()
        : m_language(qgetenv("LANGUAGE"))
        , m_messages(std::setlocale(LC_MESSAGES, nullptr))
    {
        qputenv("LANGUAGE", "de");
        // gettext reads LANGUAGE only under a locale other than C.
        std::setlocale(LC_MESSAGES, "C.UTF-8");
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }
    ~GermanMessages()
    {
        QLocale::setDefault(m_locale);
        std::setlocale(LC_MESSAGES, m_messages.c_str());
        qputenv("LANGUAGE", m_language);
    }

private:
    const QByteArray m_language;
    const std::string m_messages;
    const QLocale m_locale;
};

// @p value rendered in German; @p mark is what only the German form has.
void renderGerman(benchmark::State &state, const Value &value, QChar mark)
{
    const GermanMessages german;
    const QString label = value.toString();
    state.SetLabel(label.toStdString());
    // German writes its separators only through a translation's "%L1".
    if (!label.contains(mark))
        state.SkipWithError("no German catalogue in force");
    for (auto _ : state) {
        QString text = value.toString();
        benchmark::DoNotOptimize(text);
    }
}

// The same value in German, with the German catalogue and a German default
// locale: the translated pattern and the number in the locale's form.
void renderGermanVelmora(benchmark::State &state)
{
    renderGerman(state, Value(100.0, conversionNames().velmoraFrom).convertTo(conversionNames().velmoraTo),
                 QLatin1Char(','));
}

// A whole amount in German, grouped: "12.345".
void renderGermanCountVelmora(benchmark::State &state)
{
    renderGerman(state, Value(12345.0, conversionNames().velmoraTo), QLatin1Char('.'));
}

void renderUdunits(benchmark::State &state)
{
    const ut_unit *unit = preparedUdunits().to;
    char buffer[128];
    for (auto _ : state) {
        benchmark::DoNotOptimize(ut_format(unit, buffer, sizeof buffer, UT_UTF8));
        benchmark::ClobberMemory();
    }
}

void threadsVelmora(benchmark::State &state)
{
    const Converter converter;
    const Unit from = converter.unit(conversionNames().velmoraFrom);
    const Unit to = converter.unit(conversionNames().velmoraTo);
    double x = 100.0 + state.thread_index();
    for (auto _ : state) {
        const Value result = Value(nextInput(x), from).convertTo(to);
        benchmark::DoNotOptimize(result.number());
    }
    state.SetItemsProcessed(state.iterations());
}

void threadsUdunits(benchmark::State &state)
{
    const cv_converter *converter = preparedUdunits().converter;
    double x = 100.0 + state.thread_index();
    for (auto _ : state)
        benchmark::DoNotOptimize(cv_convert_double(converter, nextInput(x)));
    state.SetItemsProcessed(state.iterations());
}

// Name, then the category it is picked from.
const char *const lookupNames[] = {"km", "°C", "mph", "b", "nosuchunit"};

} // namespace

int main(int argc, char **argv)
{
    // A directory with de/LC_MESSAGES/velmora6.mo for the German rendering,
    // bound before the first converter so that the library keeps it.
    const QByteArray localeDir = qgetenv("VELMORA_BENCH_LOCALE_DIR");
    const bool hasGermanCatalogue = !localeDir.isEmpty() && bindtextdomain("velmora6", localeDir.constData());

    // Both libraries are ready before any timing starts.
    udunitsSystem();
    preparedUdunits();
    const Converter warm;

    for (const char *name : lookupNames) {
        const std::string label = std::string("lookup ") + name;
        const QString qname = QString::fromUtf8(name);
        benchmark::RegisterBenchmark((label + "/velmora").c_str(), lookupVelmora, qname);
        benchmark::RegisterBenchmark((label + "/udunits").c_str(), lookupUdunits, std::string(name));
    }
    benchmark::RegisterBenchmark("convert by name/velmora", convertByNameVelmora);
    benchmark::RegisterBenchmark("convert by name/udunits", convertByNameUdunits);
    benchmark::RegisterBenchmark("convert resolved/velmora", convertResolvedVelmora);
    benchmark::RegisterBenchmark("convert resolved/udunits", convertResolvedUdunits);
    benchmark::RegisterBenchmark("convert resolved/bare", convertResolvedBare);
    benchmark::RegisterBenchmark("convert prepared/velmora", convertPreparedVelmora);
    benchmark::RegisterBenchmark("convert prepared/udunits", convertPreparedUdunits);
    benchmark::RegisterBenchmark("convert batch/velmora", convertBatchVelmora);
    benchmark::RegisterBenchmark("convert batch/udunits", convertBatchUdunits);
    benchmark::RegisterBenchmark("convert batch/memcpy", convertBatchMemcpy);
    benchmark::RegisterBenchmark("render/velmora", renderVelmora);
    benchmark::RegisterBenchmark("render/udunits", renderUdunits);
    benchmark::RegisterBenchmark("render count/velmora", renderCountVelmora);
    benchmark::RegisterBenchmark("render count/udunits", renderUdunits);
    benchmark::RegisterBenchmark("render symbol/velmora", renderSymbolVelmora);
    benchmark::RegisterBenchmark("render symbol/udunits", renderUdunits);
    if (hasGermanCatalogue) {
        benchmark::RegisterBenchmark("render German/velmora", renderGermanVelmora);
        benchmark::RegisterBenchmark("render German/udunits", renderUdunits);
        benchmark::RegisterBenchmark("render German count/velmora", renderGermanCountVelmora);
        benchmark::RegisterBenchmark("render German count/udunits", renderUdunits);
    }
    for (int threads : {1, 2, 4, 8}) {
        benchmark::RegisterBenchmark("threads/velmora", threadsVelmora)->Threads(threads)->UseRealTime();
        benchmark::RegisterBenchmark("threads/udunits", threadsUdunits)->Threads(threads)->UseRealTime();
    }

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
