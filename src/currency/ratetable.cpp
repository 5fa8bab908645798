// SPDX-License-Identifier: LGPL-2.1-or-later
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QXmlStreamReader>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "converter_p.h"
#include "currencylog_p.h"
#include "ratetable_p.h"
#include "unit_p.h"
#include "unitcategory_p.h"

namespace Velmora
{

namespace
{

// The bank's document is four elements deep and has at most three attributes
// on an element. The XML reader checks each attribute against all earlier
// ones of its element, so their count is bounded before it ever sees them.
constexpr int maxDepth = 64;
constexpr int maxAttributes = 32;
// Below this a rate would make an absurd factor; it also catches zero, which
// is what text that is no number reads as.
constexpr double minimumRate = 1e-12;
// Above this no currency has ever been quoted against the euro by many
// orders of magnitude; with the lower bound it keeps every factor between
// 1e-12 and 1e12, so that no rate alone turns a plausible amount into an
// infinite one (1 / 1.8e308 is a subnormal factor, and dividing by it
// overflows).
constexpr double maximumRate = 1e12;

constexpr char unparsableMessage[] = "currency conversion fetch could not parse obtained XML, update aborted";

// Each entity the document declares may expand to this many characters at
// most, and it may use such entities this often: together they bound the
// text that expansion can make to the size limit.
constexpr int maxEntityExpansion = 1024;
constexpr int maxEntityReferences = int(maxRateDocumentSize / maxEntityExpansion);

// A reference to anything but a character or one of the five predefined
// entities, at p (which points at '&').
bool isDeclaredEntityReference(const char *p, const char *end)
{
    ++p;
    if (p < end && *p == '#')
        return false;
    for (const char *predefined : {"lt;", "gt;", "amp;", "apos;", "quot;"}) {
        const std::size_t length = std::strlen(predefined);
        if (std::size_t(end - p) >= length && std::memcmp(p, predefined, length) == 0)
            return false;
    }
    return true;
}

// A lexical pass over the raw bytes: counts the '=' of each tag outside
// quoted values and the references to declared entities, skipping comments,
// processing instructions and CDATA. It errs towards counting too many,
// never too few.
bool withinLexicalLimits(const QByteArray &document)
{
    const char *p = document.constData();
    const char *const end = p + document.size();
    int references = 0;
    auto skipPast = [&p, end](const char *terminator) {
        const std::size_t length = std::strlen(terminator);
        while (p < end && (std::size_t(end - p) < length || std::memcmp(p, terminator, length) != 0))
            ++p;
        p = std::size_t(end - p) >= length ? p + length : end;
    };
    auto startsWith = [&p, end](const char *prefix) {
        const std::size_t length = std::strlen(prefix);
        return std::size_t(end - p) >= length && std::memcmp(p, prefix, length) == 0;
    };
    auto countReference = [&p, end, &references] {
        return !isDeclaredEntityReference(p, end) || ++references <= maxEntityReferences;
    };
    while (p < end) {
        if (*p == '&' && !countReference())
            return false;
        if (*p != '<') {
            ++p;
            continue;
        }
        if (startsWith("<!--")) {
            skipPast("-->");
            continue;
        }
        if (startsWith("<![CDATA[")) {
            skipPast("]]>");
            continue;
        }
        if (startsWith("<?")) {
            skipPast("?>");
            continue;
        }
        ++p;
        int attributes = 0;
        char quote = 0;
        for (; p < end; ++p) {
            const char c = *p;
            if (c == '&' && !countReference())
                return false;
            if (quote) {
                if (c == quote)
                    quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '=') {
                if (++attributes > maxAttributes)
                    return false;
            } else if (c == '>') {
                ++p;
                break;
            }
        }
    }
    return true;
}

RateReading readDocument(const UnitCategoryPrivate *category, const QByteArray &document, RateUse use)
{
    RateReading reading;
    if (document.size() > maxRateDocumentSize || !withinLexicalLimits(document))
        return reading;

    // No entity resolver is set, so external entities stay unresolved.
    QXmlStreamReader reader(document);
    reader.setEntityExpansionLimit(maxEntityExpansion);
    // The document's rates are settled first and each currency's factor is
    // published once, so that a currency listed twice never shows another
    // thread the rate that the document itself replaces.
    std::vector<std::pair<Unit, double>> settled;
    int depth = 0;
    // Entities declared in the document could expand into far more text
    // than its bytes hold; the text read counts against the size limit too.
    qint64 text = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::Characters || token == QXmlStreamReader::EntityReference)
            text += reader.text().size();
        if (reader.characterOffset() > maxRateDocumentSize || text > maxRateDocumentSize) {
            reader.raiseError(QStringLiteral("document too large"));
            break;
        }
        if (token == QXmlStreamReader::EndElement) {
            --depth;
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (++depth > maxDepth) {
            reader.raiseError(QStringLiteral("document nested too deeply"));
            break;
        }
        if (reader.name() != QLatin1String("Cube"))
            continue;
        const QXmlStreamAttributes attributes = reader.attributes();
        if (!reading.date.isValid() && attributes.hasAttribute(QLatin1String("time")))
            reading.date = QDate::fromString(attributes.value(QLatin1String("time")).toString(), Qt::ISODate);
        if (!category || !attributes.hasAttribute(QLatin1String("currency")))
            continue;
        Unit unit = category->m_unitsByName.value(attributes.value(QLatin1String("currency")).toString());
        if (!unit.isValid())
            continue;
        // The euro's factor is 1 by definition; a rate for it would skew
        // every other currency.
        if (UnitPrivate::get(unit) == UnitPrivate::get(category->m_defaultUnit))
            continue;
        bool ok = false;
        double rate = attributes.value(QLatin1String("rate")).toDouble(&ok);
        if (!ok)
            rate = 0.0;
        // A negative, infinite or NaN rate would give nonsense money.
        if (!std::isfinite(rate) || rate <= minimumRate || rate > maximumRate)
            continue;
        ++reading.knownRates;
        if (use != RateUse::Apply)
            continue;
        VELMORA_LOG(debug) << "currency updated:" << unit.description() << rate;
        const auto same = std::find_if(settled.begin(), settled.end(), [&unit](const std::pair<Unit, double> &entry) {
            return UnitPrivate::get(entry.first) == UnitPrivate::get(unit);
        });
        if (same != settled.end())
            same->second = rate;
        else
            settled.emplace_back(unit, rate);
    }
    // Also after an XML error: what was read before it stays applied.
    for (const auto &[unit, rate] : settled)
        UnitPrivate::get(unit)->setMultiplier(1.0 / rate);
    reading.wellFormed = !reader.hasError();
    if (!reading.wellFormed)
        reading.date = QDate();
    return reading;
}

FileStamp stampOf(const struct stat &status)
{
    FileStamp stamp;
    stamp.exists = true;
    stamp.size = qint64(status.st_size);
    stamp.modified = qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    stamp.inode = quint64(status.st_ino);
    stamp.device = quint64(status.st_dev);
    return stamp;
}

} // namespace

QString currencyCacheFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QLatin1String("/libvelmora/currency.xml");
}

RateReading readRateDocument(const UnitCategoryPrivate &category, const QByteArray &document, RateUse use)
{
    return readDocument(&category, document, use);
}

RateReading readRateDocument(const UnitCategoryPrivate &category, QIODevice &device, RateUse use)
{
    if (!device.isSequential() && device.size() - device.pos() > maxRateDocumentSize)
        return RateReading();
    // One byte more than allowed is enough to refuse it.
    return readDocument(&category, device.read(maxRateDocumentSize + 1), use);
}

QDate rateDocumentDate(const QByteArray &document)
{
    return readDocument(nullptr, document, RateUse::CheckOnly).date;
}

bool rateDocumentIsUsable(const QByteArray &document)
{
    // The registry's currency category, reached through its euro.
    const UnitPrivate *euro = ConverterPrivate::instance()->unit(Eur);
    return euro && euro->m_category && readDocument(euro->m_category, document, RateUse::CheckOnly).passed();
}

FileStamp fileStamp(const QString &path)
{
    struct stat status;
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return FileStamp();
    return stampOf(status);
}

TableFileStatus readTableFile(const QString &path, QByteArray *bytes, FileStamp *stamp)
{
    *stamp = FileStamp();
    // Non-blocking, so that a FIFO put there cannot hold the caller in open().
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // Unreadable is as good as missing; only what is no file is reported.
        struct stat status;
        if (::stat(QFile::encodeName(path).constData(), &status) != 0)
            return TableFileStatus::Missing;
        *stamp = stampOf(status);
        return S_ISREG(status.st_mode) ? TableFileStatus::Missing : TableFileStatus::NotRegular;
    }
    struct stat status;
    if (::fstat(fd, &status) != 0) {
        ::close(fd);
        return TableFileStatus::Missing;
    }
    *stamp = stampOf(status);
    if (!S_ISREG(status.st_mode)) {
        ::close(fd);
        return TableFileStatus::NotRegular;
    }
    if (status.st_size > maxRateDocumentSize) {
        ::close(fd);
        return TableFileStatus::TooLarge;
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return TableFileStatus::Missing;
    }
    // The file may grow after fstat(): never read more than the limit.
    *bytes = file.read(maxRateDocumentSize + 1);
    return bytes->size() > maxRateDocumentSize ? TableFileStatus::TooLarge : TableFileStatus::Read;
}

bool readConversionTable(const UnitCategoryPrivate &category, const QString &path, FileStamp *stamp)
{
    QByteArray document;
    FileStamp seen;
    const TableFileStatus status = readTableFile(path, &document, &seen);
    if (stamp)
        *stamp = seen;
    switch (status) {
    case TableFileStatus::Missing:
        return false;
    case TableFileStatus::NotRegular:
        VELMORA_LOG(warning).noquote() << "currency conversion table" << path
                                       << "is not a regular file, not read";
        return false;
    case TableFileStatus::TooLarge:
        VELMORA_LOG(critical).noquote() << "currency conversion table" << path << "is larger than"
                                        << maxRateDocumentSize << "bytes, not read";
        return false;
    case TableFileStatus::Read:
        break;
    }
    const RateReading reading = readDocument(&category, document, RateUse::Apply);
    if (!reading.wellFormed)
        reportUnparsableDocument();
    return reading.wellFormed;
}

void reportUnparsableDocument()
{
    VELMORA_LOG(critical) << unparsableMessage;
}

bool saveConversionTable(const QByteArray &document, QString *error)
{
    const QString path = currencyCacheFilePath();
    auto fail = [&path, error](const QString &reason) {
        const QString message = QStringLiteral("currency conversion table not saved to %1: %2").arg(path, reason);
        VELMORA_LOG(critical).noquote() << message;
        if (error)
            *error = message;
        return false;
    };

    // QSaveFile would replace the target of a link; whatever the link points
    // to is not ours to overwrite.
    const QFileInfo target(path);
    if (target.isSymLink())
        return fail(QStringLiteral("it is a symbolic link"));
    if (target.exists() && !target.isFile())
        return fail(QStringLiteral("it is not a regular file"));

    const QString directory = target.absolutePath();
    if (!QFileInfo::exists(directory))
        QDir().mkpath(directory);

    // Written beside the old table and moved over it on commit, so a reader
    // sees either the old document or the new one.
    // Unbuffered, so that a full disk shows at the write and not later.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(file.errorString());
    // Only a table written to the last byte may replace the old one. A
    // write cut short by a full disk or a file size limit leaves Qt without
    // an error of its own: the system's is the one to report.
    errno = 0;
    const qint64 written = file.write(document);
    if (written != document.size()) {
        const int cause = errno;
        QString reason = file.error() != QFileDevice::NoError ? file.errorString() : QString();
        if (cause != 0 && (reason.isEmpty() || written > 0))
            reason = QString::fromLocal8Bit(std::strerror(cause));
        if (reason.isEmpty())
            reason = QStringLiteral("the write stopped short");
        reason += QStringLiteral(" (%1 of %2 bytes written)").arg(qMax<qint64>(0, written)).arg(document.size());
        file.cancelWriting();
        return fail(reason);
    }
    if (!file.commit())
        return fail(file.errorString());
    VELMORA_LOG(info) << "currency conversion table data obtained via network";
    return true;
}

} // namespace Velmora
