// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QString>
#include <QtGlobal>

#include <utility>

namespace Velmora
{

// A regular file mapped read-only through the system's own calls: at
// start-up, Qt's file classes cost more than the reading (their first use in
// a process was a tenth of a translated start-up).
class MappedFile
{
public:
    MappedFile() = default;
    ~MappedFile();
    MappedFile(const MappedFile &) = delete;
    MappedFile &operator=(const MappedFile &) = delete;

    /// Maps the file at @p path; false, with nothing mapped, where it cannot
    /// be opened, is no regular file, is empty or cannot be mapped.
    bool map(const QString &path);
    void swap(MappedFile &other) noexcept
    {
        std::swap(m_data, other.m_data);
        std::swap(m_size, other.m_size);
    }
    const uchar *data() const { return m_data; }
    qsizetype size() const { return m_size; }

private:
    const uchar *m_data = nullptr;
    qsizetype m_size = 0;
};

} // namespace Velmora
