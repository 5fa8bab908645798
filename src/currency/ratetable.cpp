#include <Velmora/currency.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QXmlStreamReader>

#include <cmath>

#include "currencylog_p.h"
#include "ratetable_p.h"
#include "unit_p.h"
#include "unitcategory_p.h"

namespace Velmora
{

namespace
{

// The bank's daily document is a few kilobytes, four elements deep; these
// bound the work a hostile document can cause.
constexpr qint64 maxDocumentSize = 4 * 1024 * 1024;
constexpr int maxDepth = 64;
// Below this a rate would make an absurd factor; it also catches zero, which
// is what text that is no number reads as.
constexpr double minimumRate = 1e-12;

} // namespace

QString currencyCacheFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QLatin1String("/libvelmora/currency.xml");
}

RateReading readRateDocument(const UnitCategoryPrivate &category, QIODevice &device, RateUse use)
{
    RateReading reading;
    if (!device.isSequential() && device.size() - device.pos() > maxDocumentSize)
        return reading;

    // No entity resolver is set, so external entities stay unresolved.
    QXmlStreamReader reader(&device);
    int depth = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (reader.characterOffset() > maxDocumentSize) {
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
        if (!attributes.hasAttribute(QLatin1String("currency")))
            continue;
        Unit unit = category.m_unitsByName.value(attributes.value(QLatin1String("currency")).toString());
        if (!unit.isValid())
            continue;
        bool ok = false;
        double rate = attributes.value(QLatin1String("rate")).toDouble(&ok);
        if (!ok)
            rate = 0.0;
        // A negative, infinite or NaN rate would give nonsense money.
        if (!std::isfinite(rate) || rate <= minimumRate)
            continue;
        ++reading.knownRates;
        if (use == RateUse::Apply) {
            UnitPrivate::get(unit)->setMultiplier(1.0 / rate);
            VELMORA_LOG(debug) << "currency updated:" << unit.description() << rate;
        }
    }
    reading.wellFormed = !reader.hasError();
    return reading;
}

RateReading readRateDocument(const UnitCategoryPrivate &category, const QByteArray &document, RateUse use)
{
    QBuffer buffer;
    buffer.setData(document);
    buffer.open(QIODevice::ReadOnly);
    return readRateDocument(category, buffer, use);
}

bool readConversionTable(const UnitCategoryPrivate &category, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const RateReading reading = readRateDocument(category, file);
    if (!reading.wellFormed)
        VELMORA_LOG(critical) << "currency conversion fetch could not parse obtained XML, update aborted";
    return reading.wellFormed;
}

bool saveConversionTable(const QByteArray &document)
{
    const QString path = currencyCacheFilePath();
    const QString directory = QFileInfo(path).absolutePath();
    if (!QFileInfo::exists(directory))
        QDir().mkpath(directory);

    // Written beside the old table and moved over it on commit, so a reader
    // sees either the old document or the new one.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(document);
        if (file.commit()) {
            VELMORA_LOG(info) << "currency conversion table data obtained via network";
            return true;
        }
    }
    VELMORA_LOG(critical).noquote() << file.errorString();
    return false;
}

QDateTime Currency::lastConversionTableUpdate()
{
    const QString path = currencyCacheFilePath();
    const QFileInfo info(path);
    if (info.exists())
        return info.fileTime(QFileDevice::FileModificationTime);
    VELMORA_LOG(debug) << "No cache file available:" << path;
    return QDateTime();
}

} // namespace Velmora
