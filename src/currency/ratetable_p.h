#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;

namespace Velmora
{

class UnitCategoryPrivate;

/// The rate table file: the generic data location + "/libvelmora/currency.xml",
/// computed anew at every call.
QString currencyCacheFilePath();

enum class RateUse {
    Apply, ///< set the factors of the currencies it names
    CheckOnly, ///< leave every factor as it is
};

struct RateReading {
    /// The document was read to its end without an XML error.
    bool wellFormed = false;
    /// Entries with a usable rate for a currency of the category.
    int knownRates = 0;

    /// Good enough to replace a stored table.
    bool passed() const { return wellFormed && knownRates > 0; }
};

/**
 * Reads a euro reference-rate document: every start element "Cube" with a
 * "currency" attribute that names a unit of @p category and a finite "rate"
 * above 1e-12 gives that unit the factor 1 / rate (when @p use is Apply).
 * Entries are applied as they are read, so those before an XML error stay.
 * Logs nothing but the debug line of each applied rate. Safe on any bytes:
 * external entities are never fetched, and documents that are too large or
 * too deeply nested stop with an error.
 */
RateReading readRateDocument(const UnitCategoryPrivate &category, QIODevice &device, RateUse use = RateUse::Apply);
RateReading readRateDocument(const UnitCategoryPrivate &category, const QByteArray &document,
                             RateUse use = RateUse::Apply);

/// Applies the rate table file at @p path. True when the whole document was
/// read without an XML error; false, silently, when the file cannot be opened.
bool readConversionTable(const UnitCategoryPrivate &category, const QString &path);

/// Replaces the rate table file by @p document as a whole; true when the new
/// file is in place.
bool saveConversionTable(const QByteArray &document);

} // namespace Velmora
