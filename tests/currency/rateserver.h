// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

// An HTTPS server of the test's own on loopback, with a throwaway
// certificate authority, and the helpers the download tests share. Nothing
// reaches beyond 127.0.0.1.
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <Velmora/converter.h>
#include <Velmora/unit.h>
#include <Velmora/unitcategory.h>

#include <functional>

namespace
{

constexpr int waitLimit = 30000; // a guard against hangs, not a measure of speed
constexpr char ratesPath[] = "/stats/eurofxref/eurofxref-daily.xml";

inline bool runOpenssl(const QString &directory, const QStringList &arguments)
{
    QProcess openssl;
    openssl.setWorkingDirectory(directory);
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    openssl.start(QStringLiteral("openssl"), arguments);
    if (!openssl.waitForFinished(waitLimit) || openssl.exitStatus() != QProcess::NormalExit
        || openssl.exitCode() != 0) {
        qWarning("openssl %s: %s", qPrintable(arguments.join(QLatin1Char(' '))), openssl.readAll().constData());
        return false;
    }
    return true;
}

// A certificate authority and a server certificate for 127.0.0.1, made anew.
inline bool makeCertificates(const QString &directory)
{
    const QStringList ec{QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                         QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};
    QFile extensions(directory + QStringLiteral("/server.ext"));
    if (!extensions.open(QIODevice::WriteOnly))
        return false;
    extensions.write("subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n");
    extensions.close();
    return runOpenssl(directory, QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + ec
                          + QStringList{QStringLiteral("-keyout"), QStringLiteral("ca.key"), QStringLiteral("-out"),
                                        QStringLiteral("ca.pem"), QStringLiteral("-days"), QStringLiteral("2"),
                                        QStringLiteral("-subj"), QStringLiteral("/CN=Velmora test authority")})
        && runOpenssl(directory, QStringList{QStringLiteral("req")} + ec
                          + QStringList{QStringLiteral("-keyout"), QStringLiteral("server.key"),
                                        QStringLiteral("-out"), QStringLiteral("server.csr"),
                                        QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1")})
        && runOpenssl(directory, {QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"),
                                  QStringLiteral("server.csr"), QStringLiteral("-CA"), QStringLiteral("ca.pem"),
                                  QStringLiteral("-CAkey"), QStringLiteral("ca.key"),
                                  QStringLiteral("-CAcreateserial"), QStringLiteral("-days"), QStringLiteral("2"),
                                  QStringLiteral("-extfile"), QStringLiteral("server.ext"), QStringLiteral("-out"),
                                  QStringLiteral("server.pem")});
}

// Two certificates for 127.0.0.1 that a client must refuse: one that signs
// itself, one from the test authority for another host.
inline bool makeRefusedCertificates(const QString &directory)
{
    const QStringList ec{QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                         QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};
    QFile extensions(directory + QStringLiteral("/otherhost.ext"));
    if (!extensions.open(QIODevice::WriteOnly))
        return false;
    extensions.write("subjectAltName=DNS:rates.example.org,IP:127.0.0.2\nbasicConstraints=CA:FALSE\n"
                     "extendedKeyUsage=serverAuth\n");
    extensions.close();
    return runOpenssl(directory, QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + ec
                          + QStringList{QStringLiteral("-keyout"), QStringLiteral("untrusted.key"),
                                        QStringLiteral("-out"), QStringLiteral("untrusted.pem"),
                                        QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                                        QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
                                        QStringLiteral("subjectAltName=IP:127.0.0.1")})
        && runOpenssl(directory, QStringList{QStringLiteral("req")} + ec
                          + QStringList{QStringLiteral("-keyout"), QStringLiteral("otherhost.key"),
                                        QStringLiteral("-out"), QStringLiteral("otherhost.csr"),
                                        QStringLiteral("-subj"), QStringLiteral("/CN=rates.example.org")})
        && runOpenssl(directory, {QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"),
                                  QStringLiteral("otherhost.csr"), QStringLiteral("-CA"), QStringLiteral("ca.pem"),
                                  QStringLiteral("-CAkey"), QStringLiteral("ca.key"),
                                  QStringLiteral("-CAcreateserial"), QStringLiteral("-days"), QStringLiteral("2"),
                                  QStringLiteral("-extfile"), QStringLiteral("otherhost.ext"), QStringLiteral("-out"),
                                  QStringLiteral("otherhost.pem")});
}

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Makes the client trust only the test authority; returns the server's setup.
inline QSslConfiguration trustTestAuthority(const QString &directory)
{
    QSslConfiguration client = QSslConfiguration::defaultConfiguration();
    client.setCaCertificates(QSslCertificate::fromData(readFile(directory + QStringLiteral("/ca.pem"))));
    QSslConfiguration::setDefaultConfiguration(client);

    QSslConfiguration server = QSslConfiguration::defaultConfiguration();
    server.setLocalCertificate(QSslCertificate(readFile(directory + QStringLiteral("/server.pem"))));
    server.setPrivateKey(QSslKey(readFile(directory + QStringLiteral("/server.key")), QSsl::Ec));
    server.setPeerVerifyMode(QSslSocket::VerifyNone);
    return server;
}

// The server's setup with the certificate and key named @p name.
inline QSslConfiguration serverWith(const QString &directory, const QString &name)
{
    QSslConfiguration server = QSslConfiguration::defaultConfiguration();
    server.setLocalCertificate(QSslCertificate(readFile(directory + QLatin1Char('/') + name + QStringLiteral(".pem"))));
    server.setPrivateKey(QSslKey(readFile(directory + QLatin1Char('/') + name + QStringLiteral(".key")), QSsl::Ec));
    server.setPeerVerifyMode(QSslSocket::VerifyNone);
    return server;
}

// Answers every request with the response it was given.
class RateServer : public QObject
{
public:
    struct Response {
        int status = 200;
        QByteArray body;
        QByteArray headers;
        bool dropMidBody = false;
        bool silent = false;
        // The head one byte at a time, a byte every 100 ms.
        bool trickle = false;
        // A body without a length that never ends, until the client leaves.
        bool endless = false;
        // No Content-Length: the body ends when the connection closes.
        bool noLength = false;
    };

    // Bounds the endless body, so that a client that never stops reading
    // cannot keep the test going for good.
    static constexpr qint64 endlessLimit = qint64(1) << 30;

    explicit RateServer(const QSslConfiguration &configuration)
    {
        auto *server = new QSslServer(this);
        server->setSslConfiguration(configuration);
        start(server);
    }

    /// A plain HTTP server, which a download must never reach.
    RateServer()
        : m_plain(true)
    {
        start(new QTcpServer(this));
    }

    bool isListening() const { return m_server->isListening(); }
    QString url(const char *path = ratesPath) const
    {
        return QStringLiteral("%1://127.0.0.1:%2%3")
            .arg(QLatin1String(m_plain ? "http" : "https"))
            .arg(m_server->serverPort())
            .arg(QLatin1String(path));
    }
    quint16 port() const { return m_server->serverPort(); }
    int requests() const { return m_requests; }
    /// Body bytes handed to the sockets of endless responses so far.
    qint64 endlessBytesSent() const { return m_endlessSent; }
    /// The head of the last request received.
    QByteArray lastRequest() const { return m_lastRequest; }
    void setResponse(const Response &response) { m_response = response; }

private:
    void start(QTcpServer *server)
    {
        m_server = server;
        connect(m_server, &QTcpServer::pendingConnectionAvailable, this, &RateServer::accept);
        m_server->listen(QHostAddress::LocalHost);
    }

    void accept()
    {
        while (QTcpSocket *socket = m_server->nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            read(socket);
        }
    }

    void read(QTcpSocket *socket)
    {
        QByteArray request = socket->property("request").toByteArray() + socket->readAll();
        socket->setProperty("request", request);
        if (!request.contains("\r\n\r\n") || socket->property("answered").toBool())
            return;
        socket->setProperty("answered", true);
        ++m_requests;
        m_lastRequest = request;
        if (onRequest)
            onRequest();
        if (m_response.silent)
            return;
        if (m_response.trickle) {
            const QByteArray slowHead = "HTTP/1.1 200 Test\r\nContent-Type: text/xml\r\nX-Padding: "
                + QByteArray(200, 'x') + "\r\n\r\n";
            auto *timer = new QTimer(socket);
            connect(timer, &QTimer::timeout, socket, [socket, timer, slowHead] {
                const int sent = socket->property("trickled").toInt();
                if (sent >= slowHead.size()) {
                    timer->stop();
                    socket->disconnectFromHost();
                    return;
                }
                socket->write(slowHead.mid(sent, 1));
                socket->setProperty("trickled", sent + 1);
            });
            timer->start(100);
            return;
        }
        if (m_response.endless) {
            socket->write("HTTP/1.1 200 Test\r\nContent-Type: text/xml\r\nConnection: close\r\n\r\n<r>");
            // Paced by a timer and by what is still unsent, so that the
            // body is made only as fast as the client takes it.
            auto *timer = new QTimer(socket);
            connect(timer, &QTimer::timeout, socket, [this, socket, timer] {
                const QByteArray chunk(16 * 1024, ' ');
                auto *ssl = qobject_cast<QSslSocket *>(socket);
                const qint64 unsent = socket->bytesToWrite() + (ssl ? ssl->encryptedBytesToWrite() : 0);
                if (socket->state() != QAbstractSocket::ConnectedState || m_endlessSent >= endlessLimit) {
                    timer->stop();
                    return;
                }
                if (unsent < 4 * chunk.size()) {
                    socket->write(chunk);
                    m_endlessSent += chunk.size();
                }
            });
            timer->start(1);
            return;
        }
        QByteArray head = "HTTP/1.1 " + QByteArray::number(m_response.status) + " Test\r\n"
            + "Content-Type: text/xml\r\nConnection: close\r\n"
            + (m_response.noLength ? QByteArray()
                                   : "Content-Length: " + QByteArray::number(m_response.body.size()) + "\r\n")
            + m_response.headers + "\r\n";
        socket->write(head);
        socket->write(m_response.dropMidBody ? m_response.body.left(m_response.body.size() / 2) : m_response.body);
        socket->disconnectFromHost();
    }

    QTcpServer *m_server = nullptr;
    bool m_plain = false;
    Response m_response;
    int m_requests = 0;
    qint64 m_endlessSent = 0;
    QByteArray m_lastRequest;

public:
    /// Called at each request, before it is answered.
    std::function<void()> onRequest;
};

inline void setAge(const QString &path, qint64 seconds)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-seconds), QFileDevice::FileModificationTime));
}

// The library downloads only when an interface other than loopback is up,
// unless its test switch lets a loopback address through: set for every
// download test, so that a host with loopback alone runs them all.
inline void allowLoopbackDownloads()
{
    qputenv("LUMOVELMORA_TEST_LOOPBACK", "1");
}

// QSKIP with a message alone leaves its variadic part empty, which clang's
// -Wpedantic rejects.
#define SKIP_TEST(message)                                                                                 \
    do {                                                                                                   \
        QTest::qSkip(message, __FILE__, __LINE__);                                                         \
        return;                                                                                            \
    } while (false)

inline QString tablePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/libvelmora/currency.xml");
}

// The library's messages the download tests look for.
constexpr char parseMessage[] = "currency conversion fetch could not parse obtained XML, update aborted";
constexpr char noRatesMessage[] =
    "currency conversion fetch found no rate of a known currency in the obtained XML, update aborted";
constexpr char networkErrorMessage[] = "currency conversion table network error";

inline Velmora::UnitCategory currencies()
{
    return Velmora::Converter().category(Velmora::CurrencyCategory);
}

// Every currency's factor, in the category's order.
inline QList<double> allFactors()
{
    QList<double> factors;
    for (const Velmora::Unit &unit : currencies().units())
        factors.append(unit.toDefault(1.0));
    return factors;
}

} // namespace
