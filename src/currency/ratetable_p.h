// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>

#include <Velmora/velmora_export.h>

class QIODevice;

namespace Velmora
{

class UnitCategoryPrivate;

/// The rate table file: the generic data location + "/libvelmora/currency.xml",
/// computed anew at every call. Exported for the library's own tool.
VELMORA_EXPORT QString currencyCacheFilePath();

/// The largest document that is read or downloaded. The bank's daily
/// document is under 2 KiB; this leaves room for a much longer list.
inline constexpr qint64 maxRateDocumentSize = 128 * 1024;

enum class RateUse {
    Apply, ///< set the factors of the currencies it names
    CheckOnly, ///< leave every factor as it is
};

struct RateReading {
    /// The document was read to its end without an XML error.
    bool wellFormed = false;
    /// Entries with a usable rate for a currency of the category.
    int knownRates = 0;
    /// The first valid "time" attribute of a "Cube" element: the rates' date.
    QDate date;

    /// Good enough to replace a stored table.
    bool passed() const { return wellFormed && knownRates > 0; }
};

/**
 * Reads a euro reference-rate document: every start element "Cube" with a
 * "currency" attribute that names a unit of @p category other than its base
 * unit and a finite "rate" above 1e-12 and at most 1e12 gives that unit the
 * factor 1 / rate (when @p use is Apply). The last entry for a currency
 * wins; each factor is set once, after the document is read, also when an
 * XML error stopped the reading (the rates before it are applied). Logs nothing but the debug line of each applied
 * rate. Safe on any bytes, in time bounded by the size: external entities are
 * never fetched, and documents that are too large, too deeply nested or with
 * too many attributes on one element are refused (not well-formed).
 */
RateReading readRateDocument(const UnitCategoryPrivate &category, QIODevice &device, RateUse use = RateUse::Apply);
RateReading readRateDocument(const UnitCategoryPrivate &category, const QByteArray &document,
                             RateUse use = RateUse::Apply);

/// The rates' date of @p document, or an invalid date when it is not a
/// well-formed document or names none.
QDate rateDocumentDate(const QByteArray &document);

/// True when @p document is a well-formed rate table with at least one
/// usable rate of a currency the library knows.
bool rateDocumentIsUsable(const QByteArray &document);

/// What identifies one version of a file: a replaced or rewritten table
/// differs in at least one of these.
struct FileStamp {
    bool exists = false;
    qint64 size = 0;
    qint64 modified = 0; ///< nanoseconds since the epoch
    quint64 inode = 0;
    quint64 device = 0;

    bool operator==(const FileStamp &other) const
    {
        return exists == other.exists && size == other.size && modified == other.modified && inode == other.inode
            && device == other.device;
    }
    bool operator!=(const FileStamp &other) const { return !(*this == other); }
};

/// The stamp of what is at @p path now (following links), without opening it.
FileStamp fileStamp(const QString &path);

enum class TableFileStatus {
    Read,
    Missing, ///< nothing there, or it cannot be opened
    NotRegular, ///< a FIFO, device, socket or directory: never opened for reading
    TooLarge,
};

/**
 * Reads the whole file at @p path into @p bytes, without ever waiting: only
 * a regular file of at most maxRateDocumentSize bytes is read. @p stamp gets
 * the stamp of the file that was opened (or of what is at the path).
 */
TableFileStatus readTableFile(const QString &path, QByteArray *bytes, FileStamp *stamp);

/// Applies the rate table file at @p path. True when the whole document was
/// read without an XML error; false, silently, when there is no file or it
/// cannot be opened, and false with a warning when it is no regular file.
/// @p stamp, when given, gets the stamp of the file looked at.
bool readConversionTable(const UnitCategoryPrivate &category, const QString &path, FileStamp *stamp = nullptr);

/// Logs that a document is no well-formed rate table; the one place of
/// that message.
void reportUnparsableDocument();

/// Replaces the rate table file by @p document as a whole; true when every
/// byte is in the new file and it is in place. Never writes through a link or
/// over anything but a regular file. On failure logs, and gives in @p error,
/// what went wrong, with the file's path.
bool saveConversionTable(const QByteArray &document, QString *error = nullptr);

} // namespace Velmora
