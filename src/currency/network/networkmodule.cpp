// SPDX-License-Identifier: LGPL-2.1-or-later
// The network side of rate downloads, built as a module of its own that the
// library loads when the first download starts.
#include <QCoreApplication>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkInterface>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

#include <Velmora/version.h>

#include "networkbackend_p.h"
#include "redaction_p.h"

namespace Velmora
{

namespace
{

constexpr int maxRedirects = 10;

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
            QObject::disconnect(reply, nullptr, nullptr, nullptr);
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

QNetworkAccessManager *networkAccessManager(const QString &transportSecurityStore)
{
    ManagerOwner &owner = managerOwner();
    if (!owner.manager) {
        owner.manager = new QNetworkAccessManager;
        qAddPostRoutine(releaseManager);
        owner.manager->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
        owner.manager->setStrictTransportSecurityEnabled(true);
        if (!transportSecurityStore.isEmpty())
            owner.manager->enableStrictTransportSecurityStore(true, transportSecurityStore);
    }
    return owner.manager;
}

// The same words whether Qt's timer or the whole transfer's ran out.
QString timeoutText(int milliseconds)
{
    return QStringLiteral("no complete answer within %1 s").arg(milliseconds / 1000.0);
}

QString redactedUrl(const QUrl &url)
{
    return url.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
}

// Every form in which Qt may quote the secret parts of @p url. QUrl refuses
// FullyDecoded for whole addresses and for the user information, so the
// decoded user information is put together from its two decoded halves.
QStringList secretsOf(const QUrl &url)
{
    QStringList secrets;
    for (const QUrl::ComponentFormattingOptions format : {QUrl::ComponentFormattingOptions(QUrl::FullyEncoded),
                                                          QUrl::ComponentFormattingOptions(QUrl::PrettyDecoded)}) {
        secrets << url.userInfo(format) << url.query(format);
    }
    for (const QUrl::ComponentFormattingOptions format :
         {QUrl::ComponentFormattingOptions(QUrl::FullyEncoded), QUrl::ComponentFormattingOptions(QUrl::PrettyDecoded),
          QUrl::ComponentFormattingOptions(QUrl::FullyDecoded)}) {
        secrets << url.userName(format) << url.password(format) << url.fragment(format);
    }
    if (url.password().isEmpty())
        secrets << url.userName(QUrl::FullyDecoded);
    else
        secrets << url.userName(QUrl::FullyDecoded) + QLatin1Char(':') + url.password(QUrl::FullyDecoded);
    secrets << url.query(QUrl::FullyDecoded);
    secrets.removeAll(QString());
    return secrets;
}

} // namespace

// Qt's error strings quote the whole address, credentials and query included.
QString redactedErrorText(const QString &qtText, const QList<QUrl> &urls, const QString &fallback)
{
    QString text = qtText;
    for (const QUrl &url : urls) {
        if (url.isEmpty())
            continue;
        for (const QString &form :
             {url.toString(QUrl::FullyEncoded), url.toString(QUrl::PrettyDecoded), url.toDisplayString()})
            text.replace(form, redactedUrl(url));
    }
    for (const QUrl &url : urls) {
        for (const QString &secret : secretsOf(url)) {
            if (text.contains(secret))
                return fallback;
        }
    }
    return text;
}

namespace
{

// What the backend keeps with each transfer it started or watches.
class Transfer : public QObject
{
public:
    Transfer(QNetworkReply *reply, TransferEvents events, qint64 maxBodySize)
        : QObject(reply)
        , m_reply(reply)
        , m_requested(reply->request().url())
        , m_answering(m_requested)
        , m_events(std::move(events))
        , m_maxBodySize(maxBodySize)
    {
        connect(reply, &QNetworkReply::finished, this, &Transfer::end, Qt::DirectConnection);
        connect(reply, &QNetworkReply::redirected, this,
                [this](const QUrl &target) { m_answering = m_answering.resolved(target); });
        if (m_events.progress) {
            connect(reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64 total) {
                // Qt may report progress after the end, which clears the events.
                if (m_events.progress)
                    m_events.progress(received, total);
            });
        }
        if (m_maxBodySize > 0) {
            connect(reply, &QNetworkReply::metaDataChanged, this, &Transfer::checkSize);
            connect(reply, &QNetworkReply::readyRead, this, &Transfer::checkSize);
        }
    }

    void stop(const QString &reason, TransferEnd::Kind kind)
    {
        if (m_reply->isFinished() || !m_stopReason.isEmpty())
            return;
        m_stopReason = reason;
        m_stopKind = kind;
        m_reply->abort();
    }

    // Reports the end once; later calls, and the reply's own finished()
    // after a queued call, do nothing.
    void end()
    {
        TransferEnd result;
        if (!m_stopReason.isEmpty()) {
            result.kind = m_stopKind;
            result.error = m_stopReason;
        } else if (m_reply->error() != QNetworkReply::NoError) {
            result.kind = TransferEnd::Failed;
            result.error = failureText();
        } else {
            result.kind = TransferEnd::Received;
            // A watched reply's body is the application's to read.
            if (m_maxBodySize > 0)
                result.body = m_reply->read(m_maxBodySize + 1);
        }
        // Once only, and not into whoever started it after it is gone.
        const std::function<void(const TransferEnd &)> finished = std::move(m_events.finished);
        m_events = TransferEvents();
        if (finished)
            finished(result);
    }

private:
    // An endless or huge body is cut off as soon as it passes the limit.
    void checkSize()
    {
        const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
        if (m_reply->bytesAvailable() > m_maxBodySize || (length.isValid() && length.toLongLong() > m_maxBodySize))
            stop(QStringLiteral("the document is larger than %1 bytes").arg(m_maxBodySize), TransferEnd::Failed);
    }

    QString failureText() const
    {
        const QString fallback = QStringLiteral("network error %1 while downloading %2")
                                     .arg(QString::number(int(m_reply->error())), redactedUrl(m_requested));
        switch (m_reply->error()) {
        case QNetworkReply::InsecureRedirectError:
            return QStringLiteral("the server at %1 redirected to %2, which is not https: the redirect was refused")
                .arg(redactedUrl(m_answering), redactedUrl(m_reply->url()));
        case QNetworkReply::TooManyRedirectsError:
            return QStringLiteral("too many redirects (more than %1) from %2")
                .arg(QString::number(m_reply->request().maximumRedirectsAllowed()), redactedUrl(m_requested));
        case QNetworkReply::TimeoutError:
            return timeoutText(m_reply->request().transferTimeout());
        default:
            break;
        }
        const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (status.isValid() && status.toInt() >= 300) {
            return QStringLiteral("the server answered %1 with HTTP status %2")
                .arg(redactedUrl(m_reply->url()), QString::number(status.toInt()));
        }
        return redactedErrorText(m_reply->errorString(), {m_requested, m_answering, m_reply->url()}, fallback);
    }


    QNetworkReply *m_reply;
    QUrl m_requested;
    QUrl m_answering;
    TransferEvents m_events;
    qint64 m_maxBodySize;
    QString m_stopReason;
    TransferEnd::Kind m_stopKind = TransferEnd::Failed;
};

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

bool isLoopbackAddress(const QString &host)
{
    return QHostAddress(host).isLoopback();
}

QObject *startTransfer(const TransferRequest &request, TransferEvents events)
{
    QNetworkRequest networkRequest(request.url);
    // Qt's own timeout restarts with every byte; the timer below bounds the
    // whole transfer, so a trickle cannot keep it alive either.
    networkRequest.setTransferTimeout(request.timeoutMilliseconds);
    // The document is a redirect or two away at most. Qt's 50 would let a
    // loop run into the timeout on a slow link, and be reported as that.
    networkRequest.setMaximumRedirectsAllowed(maxRedirects);
    QNetworkReply *reply = networkAccessManager(request.transportSecurityStore)->get(networkRequest);
    auto *transfer = new Transfer(reply, std::move(events), request.maxBodySize);
    QObject::connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
    auto *deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    const int timeout = request.timeoutMilliseconds;
    QObject::connect(deadline, &QTimer::timeout, transfer,
                     [transfer, timeout] { transfer->stop(timeoutText(timeout), TransferEnd::Failed); });
    deadline->start(timeout);
    return transfer;
}

// Only ever given what startTransfer() or watchReply() returned.
void abortTransfer(QObject *transfer)
{
    if (transfer)
        static_cast<Transfer *>(transfer)->stop(QStringLiteral("the download was aborted"), TransferEnd::Aborted);
}

QObject *watchReply(QObject *object, TransferEvents events)
{
    auto *reply = qobject_cast<QNetworkReply *>(object);
    if (!reply)
        return nullptr;
    auto *transfer = new Transfer(reply, std::move(events), 0);
    // A finished reply says so no more: its end is reported from the event
    // loop, as a live one's would be.
    if (reply->isFinished())
        QMetaObject::invokeMethod(transfer, &Transfer::end, Qt::QueuedConnection);
    return transfer;
}

const NetworkBackend backend = {NetworkBackend::interfaceVersion,
                                VELMORA_VERSION_STRING,
                                isOnline,
                                isLoopbackAddress,
                                startTransfer,
                                abortTransfer,
                                watchReply};

} // namespace

} // namespace Velmora

// The one symbol the module exports; the library checks the version.
extern "C" Q_DECL_EXPORT const Velmora::NetworkBackend *velmora_network_backend()
{
    return &Velmora::backend;
}
