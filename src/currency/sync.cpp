// SPDX-License-Identifier: LGPL-2.1-or-later
#include <Velmora/currency.h>
#include <Velmora/updatejob.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "currencycategory_p.h"
#include "currencylog_p.h"
#include "download_p.h"
#include "networkbackend_p.h"
#include "ratetable_p.h"
#include "updatejob_p.h"

namespace Velmora
{

namespace
{

constexpr char noDownloadVariable[] = "LUMOVELMORA_NO_DOWNLOAD";
constexpr char ratesUrlVariable[] = "LUMOVELMORA_RATES_URL";
constexpr char defaultRatesUrl[] = "https://www.ecb.europa.eu/stats/eurofxref/eurofxref-daily.xml";
constexpr char timeoutVariable[] = "LUMOVELMORA_RATES_TIMEOUT";
// For tests only: lets a download from a loopback address go ahead on a host
// where only loopback is up (a build chroot, a container without network).
constexpr char testLoopbackVariable[] = "LUMOVELMORA_TEST_LOOPBACK";

thread_local Currency::SyncResult lastResult = Currency::NotSynced;

// The whole transfer's limit in milliseconds; a slow link or a test sets it.
int transferTimeout()
{
    if (!qEnvironmentVariableIsSet(timeoutVariable))
        return defaultRatesTimeoutSeconds * 1000;
    bool ok = false;
    const double seconds = qEnvironmentVariable(timeoutVariable).toDouble(&ok);
    if (ok && seconds > 0 && seconds <= 24 * 3600)
        return qMax(1, int(seconds * 1000));
    VELMORA_LOG(warning) << timeoutVariable << "is not a number of seconds, the default of"
                         << defaultRatesTimeoutSeconds << "s is used";
    return defaultRatesTimeoutSeconds * 1000;
}

// Qt's store reads its file without a timeout: a FIFO or device there would
// hold the caller for good. Only plain files and directories are left to it.
bool transportSecurityStoreUsable(const QString &path)
{
    // Without its trailing slash, or the link would be followed.
    const QFileInfo store(QDir::cleanPath(path));
    if (!store.exists())
        return true;
    if (!store.isDir() || store.isSymLink())
        return false;
    const QFileInfoList entries =
        QDir(path).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        if (!entry.isFile() && !entry.isDir())
            return false;
    }
    return true;
}

// Checked once, when the first download makes the manager that keeps it.
QString transportSecurityStore()
{
    static const QString usable = [] {
        const QString store = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
            + QLatin1String("/org.brisa.velmora/hsts/");
        if (transportSecurityStoreUsable(store))
            return store;
        VELMORA_LOG(warning).noquote() << "currency conversion table: the transport security store" << store
                                       << "holds something other than plain files, so it is not used";
        return QString();
    }();
    return usable;
}

// The address of the reference-rate document, or an invalid URL (after a
// warning) when LUMOVELMORA_RATES_URL names anything but an https URL.
QUrl ratesUrl()
{
    const QString custom = qEnvironmentVariable(ratesUrlVariable);
    if (custom.isEmpty())
        return QUrl(QLatin1String(defaultRatesUrl), QUrl::TolerantMode);
    const QUrl url(custom, QUrl::TolerantMode);
    if (url.isValid() && url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0
        && !url.host().isEmpty())
        return url;
    // The value itself is not logged: it may carry credentials.
    VELMORA_LOG(warning) << ratesUrlVariable << "is not an https URL, currency rates not downloaded";
    return QUrl();
}

// Seconds since the table was written, from the file system's own clock
// reading: an mtime at the epoch is old, not unknown.
qint64 tableAge(const FileStamp &stamp)
{
    return (QDateTime::currentMSecsSinceEpoch() - stamp.modified / 1000000) / 1000;
}

UpdateJob *refuse(Currency::SyncResult reason)
{
    lastResult = reason;
    return nullptr;
}

} // namespace

Currency::SyncResult Currency::lastSyncResult()
{
    return lastResult;
}

UpdateJob *CurrencyCategoryPrivate::syncConversionTable(std::chrono::seconds updateSkipPeriod)
{
    const FileStamp table = fileStamp(currencyCacheFilePath());
    if (table.exists) {
        const qint64 age = tableAge(table);
        // A table from the future comes from a wrong clock or a restored
        // backup: it says nothing about how fresh the rates are.
        if (age >= 0 && age <= updateSkipPeriod.count())
            return refuse(Currency::TableFresh);
    }
    // Without an event loop to deliver it, a download could never end.
    if (!QCoreApplication::instance()) {
        VELMORA_LOG(warning) << "currency conversion table sync needs a QCoreApplication, no download started";
        return refuse(Currency::NoApplication);
    }
    if (qEnvironmentVariableIsSet(noDownloadVariable)) {
        VELMORA_LOG(info) << "currency conversion table update has no network connection, abort update";
        return refuse(Currency::DownloadsSwitchedOff);
    }
    const QUrl url = ratesUrl();
    if (!url.isValid())
        return refuse(Currency::NotHttps);
    QString moduleError;
    const NetworkBackend *backend = networkBackend(&moduleError);
    if (!backend) {
        VELMORA_LOG(warning).noquote() << "currency conversion table cannot be downloaded:" << moduleError;
        return refuse(Currency::NetworkUnavailable);
    }
    if (!backend->isOnline()
        && !(qEnvironmentVariableIsSet(testLoopbackVariable) && backend->isLoopbackAddress(url.host()))) {
        VELMORA_LOG(info) << "currency conversion table update has no network connection, abort update";
        return refuse(Currency::HostOffline);
    }

    if (!m_pendingDownload)
        startDownload(*backend, url);
    lastResult = Currency::DownloadStarted;
    return new UpdateJob(new UpdateJobPrivate(m_pendingDownload));
}

void CurrencyCategoryPrivate::startDownload(const NetworkBackend &backend, const QUrl &url)
{
    VELMORA_LOG(debug) << "currency conversion table sync started";
    TransferRequest request;
    request.url = url;
    request.timeoutMilliseconds = transferTimeout();
    request.maxBodySize = maxRateDocumentSize;
    request.transportSecurityStore = transportSecurityStore();

    auto *download = new Download;
    const QPointer<Download> guard(download);
    TransferEvents events;
    events.progress = download->progressReporter();
    // Runs before any job hears of the end, so the table is read first.
    const std::weak_ptr<const bool> category = m_alive;
    events.finished = [this, guard, category](const TransferEnd &end) {
        if (guard && !category.expired())
            finishDownload(guard, end);
    };
    QObject *transfer = backend.startTransfer(request, std::move(events));
    // Goes with the transfer, and the jobs with it when the manager deletes
    // an unfinished one at exit.
    download->setParent(transfer);
    download->bindTransfer(backend, transfer);
    m_pendingDownload = download;
}

void CurrencyCategoryPrivate::finishDownload(Download *download, const TransferEnd &end)
{
    if (m_pendingDownload == download)
        m_pendingDownload = nullptr;
    download->finish(resultOf(end));
}

DownloadResult CurrencyCategoryPrivate::resultOf(const TransferEnd &end)
{
    switch (end.kind) {
    case TransferEnd::Aborted:
        VELMORA_LOG(info).noquote() << "currency conversion table download aborted";
        // Not an outcome of its own: the one who aborted knows.
        return {UpdateJob::NetworkError, end.error, QDate()};
    case TransferEnd::Failed:
        VELMORA_LOG(warning) << "currency conversion table network error" << end.error;
        return {UpdateJob::NetworkError, end.error, QDate()};
    case TransferEnd::Received:
        break;
    }

    // A captive portal's page or a cut-off document must not replace a good
    // table: only a document with usable rates is stored.
    const RateReading check = readRateDocument(*this, end.body, RateUse::CheckOnly);
    if (!check.wellFormed) {
        reportUnparsableDocument();
        return {UpdateJob::DocumentRefused, QStringLiteral("the downloaded document is not a well-formed rate table"),
                QDate()};
    }
    if (check.knownRates == 0) {
        VELMORA_LOG(critical) << "currency conversion fetch found no rate of a known currency in the obtained XML, "
                                 "update aborted";
        return {UpdateJob::DocumentRefused, QStringLiteral("the downloaded document holds no rate of a known currency"),
                QDate()};
    }
    QString error;
    if (!saveConversionTable(end.body, &error))
        return {UpdateJob::SaveFailed, error, QDate()};
    if (!reloadTable()) {
        return {UpdateJob::SaveFailed,
                QStringLiteral("the saved rate table could not be read back from %1").arg(currencyCacheFilePath()),
                QDate()};
    }
    return {UpdateJob::Updated, QString(), check.date};
}

} // namespace Velmora
