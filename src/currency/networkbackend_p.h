// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>

QT_FORWARD_DECLARE_CLASS(QObject)

namespace Velmora
{

// The network side of a rate download, kept apart so that a process that
// never downloads never loads Qt's network stack. Everything here is called
// in the thread that started the transfer, the one whose event loop runs it.

struct TransferRequest {
    QUrl url;
    /// The whole transfer's limit.
    int timeoutMilliseconds = 30000;
    /// A longer body is cut off and reported as a failure.
    qint64 maxBodySize = 0;
    /// Where the transport security store lives; empty when it must not be
    /// used. Taken when the manager is made, at the first transfer.
    QString transportSecurityStore;
};

struct TransferEnd {
    enum Kind {
        Received, ///< the whole body arrived with a status below 300
        Failed, ///< error holds what went wrong
        Aborted, ///< abortTransfer() was called
    };
    Kind kind = Failed;
    QByteArray body;
    /// A sentence in English, without the address's credentials or query.
    QString error;
};

struct TransferEvents {
    std::function<void(qint64 received, qint64 total)> progress;
    /// Called once, when the transfer ends; never after the transfer object
    /// is gone.
    std::function<void(const TransferEnd &end)> finished;
};

struct NetworkBackend {
    /// Changes with every change of this structure or of the types above.
    static constexpr int interfaceVersion = 1;
    int version;
    /// The library version the module was built with; only its own is used.
    const char *libraryVersion;

    /// True when an interface other than loopback is up.
    bool (*isOnline)();
    /// True when @p host is a literal loopback address.
    bool (*isLoopbackAddress)(const QString &host);
    /// Starts a GET; the returned object is the transfer, deleted with its
    /// reply by the backend after finished.
    QObject *(*startTransfer)(const TransferRequest &request, TransferEvents events);
    /// Ends a transfer still running; its finished() reports Aborted.
    void (*abortTransfer)(QObject *transfer);
    /// Reports the end of a QNetworkReply the application made, which stays
    /// the application's; the transfer goes with it. Null for anything but
    /// a QNetworkReply.
    QObject *(*watchReply)(QObject *reply, TransferEvents events);
};

/// The backend, loaded on first use; null, with the reason in @p error,
/// when it cannot be loaded.
const NetworkBackend *networkBackend(QString *error = nullptr);

} // namespace Velmora
