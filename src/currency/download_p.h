// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QDate>
#include <QObject>
#include <QPointer>
#include <QString>

#include <Velmora/updatejob.h>

#include <functional>

#include "networkbackend_p.h"

namespace Velmora
{

/// How long a download may take, unless LUMOVELMORA_RATES_TIMEOUT says otherwise.
inline constexpr int defaultRatesTimeoutSeconds = 30;

/// How a download ended, as every job bound to it reports it.
struct DownloadResult {
    UpdateJob::Outcome outcome = UpdateJob::Pending;
    QString error;
    QDate ratesDate;
};

/**
 * One download, shared by every job that waits for it. It lives in the
 * thread that runs the transfer, as a child of the transfer, so it goes
 * with it; its jobs may live elsewhere.
 */
class Download : public QObject
{
    Q_OBJECT

public:
    Download();

    /// Valid once finished() has been emitted.
    const DownloadResult &result() const { return m_result; }
    bool isFinished() const { return m_finished; }

    /// Records @p result and emits finished(), once; later calls do nothing.
    void finish(const DownloadResult &result);
    /// Reports a transfer's progress.
    void reportProgress(qint64 received, qint64 total);
    /// A transfer's progress event that reports here while this object lives.
    std::function<void(qint64 received, qint64 total)> progressReporter();

    /// Makes abort() end @p transfer through @p backend.
    void bindTransfer(const NetworkBackend &backend, QObject *transfer);
    /// Ends the transfer unless it has ended; safe from any thread.
    void abort();

Q_SIGNALS:
    void progress(qint64 received, qint64 total);
    void finished();

private:
    DownloadResult m_result;
    // Null once finished, or while no transfer is bound.
    const NetworkBackend *m_backend = nullptr;
    QPointer<QObject> m_transfer;
    bool m_finished = false;
};

} // namespace Velmora
