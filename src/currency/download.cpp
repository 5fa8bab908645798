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
    m_finished = true;
    m_result = result;
    m_abort = nullptr;
    Q_EMIT finished();
}

void Download::reportProgress(qint64 received, qint64 total)
{
    if (!m_finished)
        Q_EMIT progress(received, total);
}

void Download::abort()
{
    // Queued when called from another thread: the transfer is only touched
    // in its own.
    QMetaObject::invokeMethod(this, [this] {
        if (!m_finished && m_abort)
            m_abort();
    });
}

} // namespace Velmora
