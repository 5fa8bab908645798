// SPDX-License-Identifier: LGPL-2.1-or-later
// A program that uses the library as an application would, and tells which
// libraries ended up in its address space. Built twice: without Qt Network,
// and (with VELMORA_CHILD_TRUSTS) linking it to trust the tests' authority.
#include <QCoreApplication>
#include <QFile>
#include <QMetaEnum>
#include <QPointer>
#include <QTextStream>
#include <QTimer>

#include <Velmora/converter.h>
#include <Velmora/currency.h>
#include <Velmora/unitcategory.h>
#include <Velmora/updatejob.h>
#include <Velmora/value.h>

#ifdef VELMORA_CHILD_TRUSTS
#include <QSslCertificate>
#include <QSslConfiguration>
#endif

#include <chrono>

using namespace Velmora;

namespace
{

// The first mapped file whose name contains @p part, or "none".
QString mapped(const char *part)
{
    // The kernel's list of this process's mappings also shows libraries loaded at run time, not
    // just the linked ones. A list that cannot be opened gives "unknown", so that it is not taken
    // for an absent library.
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly | QIODevice::Text))
        return QStringLiteral("unknown");
    // Read in one go, since files under /proc report a size of 0.
    const QList<QByteArray> lines = maps.readAll().split('\n');
    for (const QByteArray &line : lines) {
        // The path starts at the first slash, as the address, permission, offset, device and inode
        // columns have none. Lines without a slash, such as [heap], are skipped.
        const qsizetype slash = line.indexOf('/');
        if (slash >= 0 && line.mid(slash).contains(part))
            return QString::fromLocal8Bit(line.mid(slash));
    }
    return QStringLiteral("none");
}

// Shows the mappings at the moment of the call, so each mode calls it last, after the work whose
// loads it is to show.
void report(QTextStream &out)
{
    out << "qtnetwork " << (mapped("libQt6Network") == QLatin1String("none") ? "no" : "yes") << '\n'
        << "module " << mapped("velmora-network.so") << '\n'
        << "library " << mapped("libvelmora.so") << '\n';
}

QString reasonText()
{
    // Prints the enumerator's name rather than its number; a value without an enumerator would
    // give an empty text.
    return QString::fromLatin1(QMetaEnum::fromType<Currency::SyncResult>().valueToKey(Currency::lastSyncResult()));
}

} // namespace

int main(int argc, char **argv)
{
    QTextStream out(stdout);
    const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    if (mode == "convert") {
        out << "number " << QString::number(Value(10.0, Usd).convertTo(Eur).number(), 'g', 17) << '\n';
        report(out);
        return 0;
    }
    // Runs before any QCoreApplication exists, and only tests whether a job came back, without
    // using it.
    if (mode == "sync-without-application") {
        const UpdateJob *job = Converter().category(CurrencyCategory).syncConversionTable(std::chrono::hours(24));
        out << "job " << (job ? "yes" : "no") << "\nreason " << reasonText() << '\n';
        report(out);
        return 0;
    }
    if (mode != "sync")
        return 2;

    QCoreApplication app(argc, argv);
#ifdef VELMORA_CHILD_TRUSTS
    QFile authority(qEnvironmentVariable("VELMORA_TEST_CERTIFICATES") + QStringLiteral("/ca.pem"));
    if (!authority.open(QIODevice::ReadOnly))
        return 3;
    // Has to happen before the sync starts. The certificates read here replace the default list
    // rather than add to it.
    QSslConfiguration client = QSslConfiguration::defaultConfiguration();
    client.setCaCertificates(QSslCertificate::fromData(authority.readAll()));
    QSslConfiguration::setDefaultConfiguration(client);
#endif
    QPointer<UpdateJob> job = Converter().category(CurrencyCategory).syncConversionTable(std::chrono::hours(24));
    out << "job " << (job ? "yes" : "no") << "\nreason " << reasonText() << '\n';
    if (job) {
        QString outcome = QStringLiteral("none");
        QString error;
        // Outcome and error are copied while the job is at hand, so printing them after the loop
        // does not need it.
        QObject::connect(job.data(), &UpdateJob::finished, &app, [&] {
            outcome = QString::fromLatin1(QMetaEnum::fromType<UpdateJob::Outcome>().valueToKey(job->outcome()));
            error = job->errorString();
            app.quit();
        });
        // Ends the loop after 20 seconds if the job never finishes; the outcome then stays "none".
        QTimer::singleShot(20000, &app, &QCoreApplication::quit);
        app.exec();
        out << "outcome " << outcome << "\nerror " << error << '\n'
            << "number " << QString::number(Value(10.0, Usd).convertTo(Eur).number(), 'g', 17) << '\n';
    }
    report(out);
    return 0;
}
