// SPDX-License-Identifier: LGPL-2.1-or-later
#include <Velmora/updatejob.h>

#include <QCoreApplication>
#include <QDir>
#include <QDateTime>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkInterface>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStandardPaths>
#include <QTimer>

#include "currencycategory_p.h"
#include "currencylog_p.h"
#include "network_p.h"
#include "ratetable_p.h"

namespace Velmora
{

namespace
{

constexpr char noDownloadVariable[] = "LUMOVELMORA_NO_DOWNLOAD";
constexpr char ratesUrlVariable[] = "LUMOVELMORA_RATES_URL";
constexpr char defaultRatesUrl[] = "https://www.ecb.europa.eu/stats/eurofxref/eurofxref-daily.xml";
constexpr char timeoutVariable[] = "LUMOVELMORA_RATES_TIMEOUT";
constexpr int defaultTimeoutSeconds = defaultRatesTimeoutSeconds;

// What the reply handler found, kept on the reply for the jobs bound to it.
constexpr char outcomeProperty[] = "_velmora_outcome";
constexpr char errorProperty[] = "_velmora_error";
constexpr char dateProperty[] = "_velmora_date";
// Why the library aborted a reply, when it did.
constexpr char abortProperty[] = "_velmora_abort";

// Owns the manager. Replies still in flight when it goes must not deliver
// their end to a category or job that may already be gone.
class ManagerOwner
{
public:
    ~ManagerOwner() { release(); }

    void release()
    {
        if (!manager)
            return;
        const QList<QNetworkReply *> replies = manager->findChildren<QNetworkReply *>();
        for (QNetworkReply *reply : replies)
            QObject::disconnect(reply, &QNetworkReply::finished, nullptr, nullptr);
        delete manager;
        manager = nullptr;
    }

    QNetworkAccessManager *manager = nullptr;
};

ManagerOwner &managerOwner()
{
    static ManagerOwner owner;
    return owner;
}

// The manager's network thread needs the application object to shut down
// cleanly, so it goes with the application; without one, at exit.
void releaseManager()
{
    managerOwner().release();
}

// The whole transfer's limit in milliseconds; a slow link or a test sets it.
int transferTimeout()
{
    if (!qEnvironmentVariableIsSet(timeoutVariable))
        return defaultTimeoutSeconds * 1000;
    bool ok = false;
    const double seconds = qEnvironmentVariable(timeoutVariable).toDouble(&ok);
    if (ok && seconds > 0 && seconds <= 24 * 3600)
        return qMax(1, int(seconds * 1000));
    VELMORA_LOG(warning) << timeoutVariable << "is not a number of seconds, the default of" << defaultTimeoutSeconds
                         << "s is used";
    return defaultTimeoutSeconds * 1000;
}

// Qt's store reads its file without a timeout: a FIFO or device there would
// hold the caller for good. Only plain files and directories are left to it.
bool transportSecurityStoreUsable(const QString &path)
{
    const QFileInfo store(path);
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

QString redactedUrl(const QUrl &url)
{
    return url.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
}

// Qt's error strings quote the whole address, credentials and query included.
QString networkErrorText(const QNetworkReply &reply, const QUrl &requested)
{
    const QString aborted = reply.property(abortProperty).toString();
    if (!aborted.isEmpty())
        return aborted;
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && status.toInt() >= 300) {
        return QStringLiteral("the server answered %1 with HTTP status %2")
            .arg(redactedUrl(reply.url()), QString::number(status.toInt()));
    }
    QString text = reply.errorString();
    const QUrl urls[] = {requested, reply.url()};
    for (const QUrl &url : urls) {
        for (const QUrl::ComponentFormattingOptions format :
             {QUrl::ComponentFormattingOptions(QUrl::FullyEncoded), QUrl::ComponentFormattingOptions(QUrl::PrettyDecoded),
              QUrl::ComponentFormattingOptions(QUrl::FullyDecoded)})
            text.replace(url.toString(format), redactedUrl(url));
        text.replace(url.toDisplayString(), redactedUrl(url));
    }
    for (const QUrl &url : urls) {
        const QString secrets[] = {url.userInfo(QUrl::FullyDecoded), url.userInfo(QUrl::FullyEncoded),
                                   url.password(QUrl::FullyDecoded), url.password(QUrl::FullyEncoded),
                                   url.query(QUrl::FullyDecoded),    url.query(QUrl::FullyEncoded),
                                   url.fragment(QUrl::FullyDecoded), url.fragment(QUrl::FullyEncoded)};
        for (const QString &secret : secrets) {
            if (!secret.isEmpty() && text.contains(secret))
                return QStringLiteral("network error %1 while downloading %2")
                    .arg(QString::number(int(reply.error())), redactedUrl(requested));
        }
    }
    return text;
}

void abortReply(QNetworkReply *reply, const QString &reason)
{
    if (reply->isFinished())
        return;
    reply->setProperty(abortProperty, reason);
    reply->abort();
}

// An endless or huge body is cut off as soon as it passes the reader's limit.
void checkReplySize(QNetworkReply *reply)
{
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    if (reply->bytesAvailable() > maxRateDocumentSize
        || (length.isValid() && length.toLongLong() > maxRateDocumentSize))
        abortReply(reply, QStringLiteral("the document is larger than %1 bytes").arg(maxRateDocumentSize));
}

void finishReply(QNetworkReply *reply, UpdateJob::Outcome outcome, const QString &error = QString(),
                 QDate date = QDate())
{
    reply->setProperty(outcomeProperty, int(outcome));
    reply->setProperty(errorProperty, error);
    reply->setProperty(dateProperty, date);
}

} // namespace

QNetworkAccessManager *networkAccessManager()
{
    ManagerOwner &owner = managerOwner();
    if (!owner.manager) {
        owner.manager = new QNetworkAccessManager;
        qAddPostRoutine(releaseManager);
        owner.manager->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
        owner.manager->setStrictTransportSecurityEnabled(true);
        const QString store = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
            + QLatin1String("/org.brisa.velmora/hsts/");
        if (transportSecurityStoreUsable(store))
            owner.manager->enableStrictTransportSecurityStore(true, store);
        else
            VELMORA_LOG(warning).noquote() << "currency conversion table: the transport security store" << store
                                           << "holds something other than plain files, so it is not used";
    }
    return owner.manager;
}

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

bool isOnline()
{
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &interface : interfaces) {
        const QNetworkInterface::InterfaceFlags flags = interface.flags();
        if (flags.testFlag(QNetworkInterface::IsUp) && !flags.testFlag(QNetworkInterface::IsLoopBack))
            return true;
    }
    return false;
}

UpdateJob *CurrencyCategoryPrivate::syncConversionTable(std::chrono::seconds updateSkipPeriod)
{
    const QFileInfo table(currencyCacheFilePath());
    if (table.exists()) {
        const qint64 age = table.fileTime(QFileDevice::FileModificationTime).secsTo(QDateTime::currentDateTime());
        // A table from the future comes from a wrong clock or a restored
        // backup: it says nothing about how fresh the rates are.
        if (age >= 0 && age <= updateSkipPeriod.count())
            return nullptr;
    }
    // Without an event loop to deliver it, a download could never end.
    if (!QCoreApplication::instance()) {
        VELMORA_LOG(warning) << "currency conversion table sync needs a QCoreApplication, no download started";
        return nullptr;
    }
    if (qEnvironmentVariableIsSet(noDownloadVariable)) {
        VELMORA_LOG(info) << "currency conversion table update has no network connection, abort update";
        return nullptr;
    }
    const QUrl url = ratesUrl();
    if (!url.isValid())
        return nullptr;
    if (!isOnline()) {
        VELMORA_LOG(info) << "currency conversion table update has no network connection, abort update";
        return nullptr;
    }

    if (!m_pendingReply) {
        VELMORA_LOG(debug) << "currency conversion table sync started";
        const int timeout = transferTimeout();
        QNetworkRequest request(url);
        // Qt's own timeout restarts with every byte; the timer below bounds
        // the whole transfer, so a trickle cannot keep it alive either.
        request.setTransferTimeout(timeout);
        QNetworkReply *reply = networkAccessManager()->get(request);
        m_pendingReply = reply;
        // Connected before any job, so the table is read before they finish.
        m_replyConnection = QObject::connect(
            reply, &QNetworkReply::finished, reply, [this, reply] { handleReply(reply); }, Qt::DirectConnection);
        auto *deadline = new QTimer(reply);
        deadline->setSingleShot(true);
        QObject::connect(deadline, &QTimer::timeout, reply, [reply, timeout] {
            abortReply(reply, QStringLiteral("no complete answer within %1 s").arg(timeout / 1000.0));
        });
        deadline->start(timeout);
        QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply] { checkReplySize(reply); });
        QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply] { checkReplySize(reply); });
    }
    return new UpdateJob(m_pendingReply);
}

void CurrencyCategoryPrivate::handleReply(QNetworkReply *reply)
{
    m_pendingReply = nullptr;
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError) {
        QString error = networkErrorText(*reply, reply->request().url());
        if (reply->error() == QNetworkReply::TimeoutError && reply->property(abortProperty).isNull())
            error = QStringLiteral("no complete answer within %1 s").arg(reply->request().transferTimeout() / 1000.0);
        VELMORA_LOG(warning) << "currency conversion table network error" << error;
        finishReply(reply, UpdateJob::NetworkError, error);
        return;
    }

    // A captive portal's page or a cut-off document must not replace a good
    // table: only a document with usable rates is stored.
    const QByteArray document = reply->read(maxRateDocumentSize + 1);
    const RateReading check = readRateDocument(*this, document, RateUse::CheckOnly);
    if (!check.wellFormed) {
        VELMORA_LOG(critical) << "currency conversion fetch could not parse obtained XML, update aborted";
        finishReply(reply, UpdateJob::DocumentRefused,
                    QStringLiteral("the downloaded document is not a well-formed rate table"));
        return;
    }
    if (check.knownRates == 0) {
        VELMORA_LOG(critical) << "currency conversion fetch found no rate of a known currency in the obtained XML, "
                                 "update aborted";
        finishReply(reply, UpdateJob::DocumentRefused,
                    QStringLiteral("the downloaded document holds no rate of a known currency"));
        return;
    }
    QString error;
    if (!saveConversionTable(document, &error)) {
        finishReply(reply, UpdateJob::SaveFailed, error);
        return;
    }
    if (!reloadTable()) {
        finishReply(reply, UpdateJob::SaveFailed,
                    QStringLiteral("the saved rate table could not be read back from %1").arg(currencyCacheFilePath()));
        return;
    }
    finishReply(reply, UpdateJob::Updated, QString(), check.date);
}

UpdateJob::UpdateJob(QNetworkReply *reply)
    : QObject(nullptr)
    , m_reply(reply)
{
    // Taken in the emitting thread, while the reply surely lives; read here
    // only after finished() has been delivered.
    connect(reply, &QNetworkReply::finished, this, &UpdateJob::takeResult, Qt::DirectConnection);
    connect(reply, &QNetworkReply::finished, this, &UpdateJob::finished);
    connect(reply, &QNetworkReply::finished, this, &QObject::deleteLater);
    // A reply deleted unfinished, when the manager goes at exit, takes its
    // jobs along: nothing would delete them any more.
    connect(reply, &QObject::destroyed, this, [this] { delete this; });
}

UpdateJob::~UpdateJob() = default;

void UpdateJob::takeResult()
{
    const QVariant outcome = m_reply->property(outcomeProperty);
    if (outcome.isValid()) {
        m_outcome = Outcome(outcome.toInt());
        m_errorString = m_reply->property(errorProperty).toString();
        m_ratesDate = m_reply->property(dateProperty).toDate();
    } else if (m_reply->error() != QNetworkReply::NoError) {
        m_outcome = NetworkError;
        m_errorString = networkErrorText(*m_reply, m_reply->request().url());
    } else {
        m_outcome = Updated;
    }
}

UpdateJob::Outcome UpdateJob::outcome() const
{
    return m_outcome;
}

QString UpdateJob::errorString() const
{
    return m_errorString;
}

QDate UpdateJob::ratesDate() const
{
    return m_ratesDate;
}

} // namespace Velmora
