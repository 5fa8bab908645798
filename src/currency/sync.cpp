#include <Velmora/updatejob.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkInterface>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStandardPaths>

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

} // namespace

QNetworkAccessManager *networkAccessManager()
{
    ManagerOwner &owner = managerOwner();
    if (!owner.manager) {
        owner.manager = new QNetworkAccessManager;
        qAddPostRoutine(releaseManager);
        owner.manager->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
        owner.manager->setStrictTransportSecurityEnabled(true);
        owner.manager->enableStrictTransportSecurityStore(
            true, QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
                      + QLatin1String("/org.brisa.velmora/hsts/"));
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
        if (age <= updateSkipPeriod.count())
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
        QNetworkReply *reply = networkAccessManager()->get(QNetworkRequest(url));
        m_pendingReply = reply;
        // Connected before any job, so the table is read before they finish.
        m_replyConnection = QObject::connect(
            reply, &QNetworkReply::finished, reply, [this, reply] { handleReply(reply); }, Qt::DirectConnection);
    }
    return new UpdateJob(m_pendingReply);
}

void CurrencyCategoryPrivate::handleReply(QNetworkReply *reply)
{
    m_pendingReply = nullptr;
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError) {
        VELMORA_LOG(warning) << "currency conversion table network error" << reply->errorString();
        return;
    }

    // A captive portal's page or a cut-off document must not replace a good
    // table: only a document with usable rates is stored.
    const QByteArray document = reply->readAll();
    if (!readRateDocument(*this, document, RateUse::CheckOnly).passed()) {
        VELMORA_LOG(critical) << "currency conversion fetch could not parse obtained XML, update aborted";
        return;
    }
    if (saveConversionTable(document))
        m_ratesLoaded = readConversionTable(*this, currencyCacheFilePath());
}

UpdateJob::UpdateJob(QNetworkReply *reply)
    : QObject(nullptr)
    , m_reply(reply)
{
    connect(reply, &QNetworkReply::finished, this, &UpdateJob::finished);
    connect(reply, &QNetworkReply::finished, this, &QObject::deleteLater);
    // A reply deleted unfinished, when the manager goes at exit, takes its
    // jobs along: nothing would delete them any more.
    connect(reply, &QObject::destroyed, this, [this] { delete this; });
}

UpdateJob::~UpdateJob() = default;

} // namespace Velmora
