// SPDX-License-Identifier: LGPL-2.1-or-later
#include <Velmora/currency.h>

#include "currencylog_p.h"
#include "ratetable_p.h"

namespace Velmora
{

QDateTime Currency::lastConversionTableUpdate()
{
    const QString path = currencyCacheFilePath();
    // From the file system's own reading: QFileInfo takes an mtime at the
    // epoch for an unknown one.
    const FileStamp stamp = fileStamp(path);
    if (stamp.exists)
        return QDateTime::fromMSecsSinceEpoch(stamp.modified / 1000000);
    VELMORA_LOG(debug) << "No cache file available:" << path;
    return QDateTime();
}

QDate Currency::conversionTableDate()
{
    QByteArray document;
    FileStamp stamp;
    if (readTableFile(currencyCacheFilePath(), &document, &stamp) != TableFileStatus::Read)
        return QDate();
    return rateDocumentDate(document);
}

bool Currency::hasUsableConversionTable()
{
    QByteArray document;
    FileStamp stamp;
    if (readTableFile(currencyCacheFilePath(), &document, &stamp) != TableFileStatus::Read)
        return false;
    return rateDocumentIsUsable(document);
}

} // namespace Velmora
