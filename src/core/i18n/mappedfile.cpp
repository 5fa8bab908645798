// SPDX-License-Identifier: LGPL-2.1-or-later
#include "mappedfile_p.h"

#include <QFile>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <limits>

namespace Velmora
{

MappedFile::~MappedFile()
{
    // A null m_data means nothing was mapped; otherwise munmap gets the same length that mmap was
    // given.
    if (m_data)
        munmap(const_cast<uchar *>(m_data), std::size_t(m_size));
}

bool MappedFile::map(const QString &path)
{
    Q_ASSERT(!m_data);
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat status;
    // mmap refuses a length of zero, so an empty file counts as a failure, and the upper bound
    // keeps the conversion to qsizetype exact.
    if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0
        && quint64(status.st_size) <= quint64(std::numeric_limits<qsizetype>::max())) {
        void *const address = mmap(nullptr, std::size_t(status.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (address != MAP_FAILED) {
            m_data = static_cast<const uchar *>(address);
            m_size = qsizetype(status.st_size);
        }
    }
    ::close(fd);
    // Closing the descriptor leaves the mapping intact, so m_data alone tells the outcome.
    return m_data != nullptr;
}

} // namespace Velmora
