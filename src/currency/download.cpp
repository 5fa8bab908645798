// SPDX-License-Identifier: LGPL-2.1-or-later
#include "download_p.h"

#include <QMetaObject>
#include <QPointer>

namespace Velmora
{

Download::Download() = default;

void Download::finish(const DownloadResult &result)
{
    if (m_finished)
        return;
    // Set before the signal goes out, so a slot that calls finish() again returns early and the
    // first result stands.
    m_finished = true;
    m_result = result;
    m_backend = nullptr;
    Q_EMIT finished();
}

void Download::reportProgress(qint64 received, qint64 total)
{
    // Progress that arrives after the end is dropped, so no listener hears it after finished().
    if (!m_finished)
        Q_EMIT progress(received, total);
}

std::function<void(qint64, qint64)> Download::progressReporter()
{
    const QPointer<Download> guard(this);
    return [guard](qint64 received, qint64 total) {
        if (guard)
            guard->reportProgress(received, total);
    };
}

void Download::bindTransfer(const NetworkBackend &backend, QObject *transfer)
{
    // Only the address is kept, so the backend must stay alive until finish() clears it.
    m_backend = &backend;
    m_transfer = transfer;
}

void Download::abort()
{
    // Queued when called from another thread: the transfer is only touched
    // in its own.
    QMetaObject::invokeMethod(this, [this] {
        // Tested when the call runs, not when it is queued: an abort overtaken by finish() does
        // nothing.
        if (!m_finished && m_backend)
            m_backend->abortTransfer(m_transfer);
    });
}

} // namespace Velmora
