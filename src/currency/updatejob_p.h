// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QPointer>

#include "download_p.h"

namespace Velmora
{

class UpdateJobPrivate
{
public:
    explicit UpdateJobPrivate(Download *download)
        : download(download)
    {
    }

    /// The download the job waits for; it goes after the job has finished.
    QPointer<Download> download;
    /// Taken from the download when it finishes, in the download's thread.
    DownloadResult result;
};

} // namespace Velmora
