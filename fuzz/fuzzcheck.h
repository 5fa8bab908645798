// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QCoreApplication>
#include <QString>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// A broken promise of the library is a finding like a crash: say which and abort.
#define FUZZ_CHECK(condition)                                                                     \
    do {                                                                                          \
        if (!(condition)) {                                                                       \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);   \
            std::abort();                                                                         \
        }                                                                                         \
    } while (false)

inline bool sameDouble(double a, double b)
{
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b);
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Some paths read standard locations and need an application object; it is
// made once and kept for the whole run.
inline void makeApplication(int *argc, char ***argv)
{
    static QCoreApplication *application = nullptr;
    if (!application)
        application = new QCoreApplication(*argc, *argv);
}

// Reads a fixed-size value from the front of the input, zero-padded when the
// input runs out.
template<typename T>
T take(const uint8_t *&data, size_t &size)
{
    T value{};
    const size_t n = size < sizeof value ? size : sizeof value;
    std::memcpy(&value, data, n);
    data += n;
    size -= n;
    return value;
}

// Decodes the rest of the input as text in one of three ways, so that
// invalid UTF-8, lone surrogates and embedded NULs all reach the library.
inline QString takeText(const uint8_t *data, size_t size, unsigned mode)
{
    switch (mode % 3) {
    case 0:
        return QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    case 1:
        return QString::fromLatin1(reinterpret_cast<const char *>(data), qsizetype(size));
    default: {
        QString text(qsizetype(size / 2), Qt::Uninitialized);
        std::memcpy(text.data(), data, (size / 2) * 2);
        return text;
    }
    }
}
