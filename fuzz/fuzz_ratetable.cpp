// SPDX-License-Identifier: LGPL-2.1-or-later
// The rate table reader on arbitrary bytes: as a downloaded body read from
// memory, and as the rate table file saved and read back the way a finished
// download does.
//
// Input: one byte choosing the paths taken, then the document.
#include <QByteArray>
#include <QFile>

#include "currencycategory_p.h"
#include "fuzzcheck.h"
#include "ratetable_p.h"
#include "unit_p.h"
#include <Velmora/value.h>

#include <vector>

using namespace Velmora;

namespace
{

CurrencyCategoryPrivate &category()
{
    static const QExplicitlySharedDataPointer<CurrencyCategoryPrivate> instance = buildCurrencyCategory();
    return *instance;
}

std::vector<double> factors()
{
    std::vector<double> result;
    for (const Unit &unit : category().m_units)
        result.push_back(unit.toDefault(1.0));
    return result;
}

// A factor is what it was, or 1 / rate for a finite rate above 1e-12.
void checkFactors(const std::vector<double> &before, bool mayChange)
{
    const std::vector<double> after = factors();
    FUZZ_CHECK(after.size() == before.size());
    for (size_t i = 0; i < after.size(); ++i) {
        if (sameDouble(after[i], before[i]))
            continue;
        FUZZ_CHECK(mayChange);
        FUZZ_CHECK(std::isfinite(after[i]) && after[i] > 0 && after[i] < 1e12);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    makeApplication(argc, argv);
    // Every malformed document logs a critical line; that is expected here.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    category();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const unsigned paths = take<uint8_t>(data, size);
    const QByteArray document = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));

    std::vector<double> before = factors();
    const RateReading checked = readRateDocument(category(), document, RateUse::CheckOnly);
    checkFactors(before, false);
    FUZZ_CHECK(checked.knownRates >= 0);

    const RateReading applied = readRateDocument(category(), document);
    checkFactors(before, true);
    FUZZ_CHECK(applied.wellFormed == checked.wellFormed && applied.knownRates == checked.knownRates);
    // The euro stays the base, whatever the document says of it.
    FUZZ_CHECK(sameDouble(category().m_defaultUnit.toDefault(1.0), 1.0));
    // Nothing over the size limit is taken, and only a good document has a date.
    FUZZ_CHECK(document.size() <= maxRateDocumentSize || !checked.wellFormed);
    FUZZ_CHECK(rateDocumentDate(document) == checked.date);
    FUZZ_CHECK(checked.wellFormed || !checked.date.isValid());

    if (paths & 1) {
        // The body of a finished download: saved whole, then read from the file.
        FUZZ_CHECK(saveConversionTable(document));
        QFile saved(currencyCacheFilePath());
        FUZZ_CHECK(saved.open(QIODevice::ReadOnly) && saved.readAll() == document);
        before = factors();
        FUZZ_CHECK(readConversionTable(category(), currencyCacheFilePath()) == checked.wellFormed);
        checkFactors(before, true);
    }
    if (paths & 2) {
        // The lazy read at conversion, of the table just saved.
        FUZZ_CHECK(saveConversionTable(document));
        category().m_ratesLoaded.store(false);
        category().m_haveFailed = false;
        const Unit euro = category().m_defaultUnit;
        category().convert(Value(1.0, euro), euro);
        FUZZ_CHECK(category().m_ratesLoaded.load() == checked.wellFormed);
        // Unchanged and failed: not read again.
        FUZZ_CHECK(category().m_haveFailed == !checked.wellFormed);
    }
    return 0;
}
