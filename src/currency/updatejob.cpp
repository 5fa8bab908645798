// SPDX-License-Identifier: LGPL-2.1-or-later
#include <Velmora/updatejob.h>

#include <QNetworkReply>
#include <QThread>

#include "download_p.h"
#include "networkbackend_p.h"
#include "updatejob_p.h"

namespace Velmora
{

namespace
{

// A download for a reply that the application started.
Download *watch(QNetworkReply *reply)
{
    auto *download = new Download;
    // Goes with the reply; a child lives in its parent's thread.
    if (reply->thread() != download->thread())
        download->moveToThread(reply->thread());
    download->setParent(reply);
    QString error;
    const NetworkBackend *backend = networkBackend(&error);
    if (!backend) {
        QMetaObject::invokeMethod(
            download,
            [download, error] {
                download->finish({UpdateJob::NetworkError, error, QDate()});
            },
            Qt::QueuedConnection);
        return download;
    }
    const QPointer<Download> guard(download);
    TransferEvents events;
    events.progress = download->progressReporter();
    events.finished = [guard](const TransferEnd &end) {
        if (!guard)
            return;
        DownloadResult result;
        result.outcome = end.kind == TransferEnd::Received ? UpdateJob::Updated : UpdateJob::NetworkError;
        result.error = end.error;
        guard->finish(result);
    };
    download->bindTransfer(*backend, backend->watchReply(reply, std::move(events)));
    return download;
}

} // namespace

UpdateJob::UpdateJob(QNetworkReply *reply)
    : UpdateJob(new UpdateJobPrivate(watch(reply)))
{
}

UpdateJob::UpdateJob(UpdateJobPrivate *dd)
    : QObject(nullptr)
    , d(dd)
{
    Download *download = d->download;
    // Taken in the emitting thread, while the download surely lives; read
    // here only after finished() has been delivered.
    connect(
        download, &Download::finished, this, [this, download] { d->result = download->result(); },
        Qt::DirectConnection);
    connect(download, &Download::finished, this, &UpdateJob::finished);
    connect(download, &Download::finished, this, &QObject::deleteLater);
    connect(download, &Download::progress, this, &UpdateJob::progress);
    // A download deleted unfinished, when the manager goes at exit, takes
    // its jobs along: nothing would delete them any more.
    connect(download, &QObject::destroyed, this, [this] {
        if (d->result.outcome == Pending)
            delete this;
    });
}

UpdateJob::~UpdateJob() = default;

UpdateJob::Outcome UpdateJob::outcome() const
{
    return d->result.outcome;
}

QString UpdateJob::errorString() const
{
    return d->result.error;
}

QDate UpdateJob::ratesDate() const
{
    return d->result.ratesDate;
}

void UpdateJob::abort()
{
    if (Download *download = d->download)
        download->abort();
}

} // namespace Velmora
