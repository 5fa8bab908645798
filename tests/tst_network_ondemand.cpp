// SPDX-License-Identifier: LGPL-2.1-or-later
// Qt's network stack is loaded only when a download starts: a program that
// converts currencies from the table never maps it, and a download finds the
// library's network module from the build tree and from an installed prefix.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>

#include "currency/jobrunner.h"
#include "currency/rateserver.h"

namespace
{

// Starts small helper programs against three copies of the library and reads from their output
// which library, module and network stack they had loaded. The set-up prepares a private home
// directory, certificates, a local HTTPS server and a moved copy of the installed files. Before
// each row the environment is reset and the rate table removed; a test then writes a table of a
// chosen age, which decides whether a download starts. The helpers inherit this process's
// environment, so variables must be set before they start.
const QByteArray table = "<Cube><Cube time='2026-12-20'><Cube currency='USD' rate='1.25'/></Cube></Cube>";

struct ChildRun {
    // Stays -1 when the program did not start, did not end in time or crashed.
    int exitCode = -1;
    // The output by the first word of each line; a repeated first word keeps its last line.
    QMap<QString, QString> lines;
    // The whole output, standard output first and then standard error, used in failure messages.
    QString output;
};

} // namespace

class TestNetworkOnDemand : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void convertFromTable_data();
    void convertFromTable();
    void download_data();
    void download();
    void noDownloadInAChild_data();
    void noDownloadInAChild();

private:
    void addPlaces();
    // Runs @p program with the library from @p libraryDirectory (empty: the
    // build tree's, through the program's run path).
    ChildRun runChild(const QString &program, const QStringList &arguments, const QString &libraryDirectory,
                      const QStringList &prefix = {});
    void putTable(qint64 ageSeconds);
    QString relocatedLibraryDirectory() const;

    QTemporaryDir m_home;
    QScopedPointer<RateServer> m_server;
};

void TestNetworkOnDemand::initTestCase()
{
    QVERIFY(m_home.isValid());
    // Keeps the helpers away from the data and cache of the user who runs the tests.
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.filePath(QStringLiteral("data"))));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(m_home.filePath(QStringLiteral("cache"))));
    qputenv("LUMOVELMORA_RATES_TIMEOUT", "10");
    qputenv("VELMORA_TEST_CERTIFICATES", QFile::encodeName(m_home.path()));
    allowLoopbackDownloads();
    QVERIFY(makeCertificates(m_home.path()));
    // The server needs the certificates made in the step above.
    m_server.reset(new RateServer(trustTestAuthority(m_home.path())));
    QVERIFY(m_server->isListening());
    QVERIFY2(QFileInfo::exists(QStringLiteral(VELMORA_INSTALLED_LIBDIR)), "the build is not installed for the tests");

    // The installed files moved elsewhere, outside the build tree, as a
    // package unpacked under another prefix would be.
    const QString installed = QStringLiteral(VELMORA_INSTALLED_LIBDIR);
    const QString relocated = relocatedLibraryDirectory();
    QVERIFY(QDir().mkpath(relocated + QStringLiteral("/velmora")));
    // The pattern also takes in names with a version suffix, so the name that the loader asks for
    // is among the copies.
    const QStringList libraries = QDir(installed).entryList({QStringLiteral("libvelmora.so*")}, QDir::Files);
    QVERIFY(!libraries.isEmpty());
    for (const QString &name : libraries)
        QVERIFY(QFile::copy(installed + QLatin1Char('/') + name, relocated + QLatin1Char('/') + name));
    // The module keeps its place in the "velmora" directory beside the library, as in the
    // installed tree.
    QVERIFY(QFile::copy(installed + QStringLiteral("/velmora/velmora-network.so"),
                        relocated + QStringLiteral("/velmora/velmora-network.so")));
}

// Only builds the path. The set-up creates and fills the directory before the rows that name it
// are made.
QString TestNetworkOnDemand::relocatedLibraryDirectory() const
{
    return m_home.filePath(QStringLiteral("elsewhere/lib"));
}

void TestNetworkOnDemand::init()
{
    // Runs before each row, so that neither a setting nor a table left by an earlier row can
    // decide the next one.
    qunsetenv("LUMOVELMORA_NO_DOWNLOAD");
    qputenv("LUMOVELMORA_RATES_URL", m_server->url().toUtf8());
    QFile::remove(tablePath());
}

void TestNetworkOnDemand::putTable(qint64 ageSeconds)
{
    QDir().mkpath(QFileInfo(tablePath()).absolutePath());
    QFile file(tablePath());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(table), table.size());
    file.close();
    // The age is given to the file through its time stamps, so no test has to wait for a table to
    // grow old.
    const qint64 when = QDateTime::currentSecsSinceEpoch() - ageSeconds;
    const struct timespec times[2] = {{time_t(when), 0}, {time_t(when), 0}};
    // Set after the file is closed, because a later write would bring the modification time back
    // to now.
    QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(tablePath()).constData(), times, 0), 0);
}

ChildRun TestNetworkOnDemand::runChild(const QString &program, const QStringList &arguments,
                                       const QString &libraryDirectory, const QStringList &prefix)
{
    ChildRun run;
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Replaces any value inherited from the caller, so that the directory under test is the one
    // searched.
    if (!libraryDirectory.isEmpty())
        environment.insert(QStringLiteral("LD_LIBRARY_PATH"), libraryDirectory);
    child.setProcessEnvironment(environment);
    // With the prefix "unshare", "-n" the command becomes unshare -n program arguments: the prefix
    // is what starts, and it runs the program.
    if (prefix.isEmpty())
        child.start(program, arguments);
    else
        child.start(prefix.first(), prefix.mid(1) + QStringList{program} + arguments);
    if (!child.waitForStarted(waitLimit))
        return run;
    // The server answers from this process's event loop.
    if (!waitUntilEnded(child)) {
        // The child is ended and waited for before its QProcess goes out of scope; the caller sees
        // the exit code -1.
        child.kill();
        child.waitForFinished(waitLimit);
        return run;
    }
    // After a crash the exit code says nothing, so -1 takes its place.
    run.exitCode = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
    run.output = QString::fromLocal8Bit(child.readAllStandardOutput() + child.readAllStandardError());
    for (const QString &line : run.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // Splits at the first blank, so "number 8" is stored as "number" with "8", and a value may
        // hold further blanks. Lines without a blank, or starting with one, stay in the raw output
        // alone.
        const qsizetype space = line.indexOf(QLatin1Char(' '));
        if (space > 0)
            run.lines.insert(line.left(space), line.mid(space + 1));
    }
    return run;
}

// Both tests that use these rows run against the same three places. A column holds the directory
// to load from, and two more hold the paths that the helper should report.
void TestNetworkOnDemand::addPlaces()
{
    QTest::addColumn<QString>("libraryDirectory");
    QTest::addColumn<QString>("expectedLibrary");
    QTest::addColumn<QString>("expectedModule");
    QTest::newRow("build tree") << QString() << QStringLiteral(VELMORA_BUILD_LIBRARY)
                                << QStringLiteral(VELMORA_BUILD_MODULE);
    const QString installed = QStringLiteral(VELMORA_INSTALLED_LIBDIR);
    // The expected paths are compared as beginnings, so a reported library file with a version
    // after ".so" still matches.
    QTest::newRow("installed prefix") << installed << installed + QStringLiteral("/libvelmora.so")
                                      << installed + QStringLiteral("/velmora/velmora-network.so");
    const QString relocated = relocatedLibraryDirectory();
    QTest::newRow("relocated prefix") << relocated << relocated + QStringLiteral("/libvelmora.so")
                                      << relocated + QStringLiteral("/velmora/velmora-network.so");
}

void TestNetworkOnDemand::convertFromTable_data()
{
    addPlaces();
}

// Converting with the table, and asking for a refresh that the fresh table
// makes needless, load nothing of the network.
void TestNetworkOnDemand::convertFromTable()
{
    QFETCH(QString, libraryDirectory);
    QFETCH(QString, expectedLibrary);
    // A table one minute old counts as fresh, which the second helper below must report as its
    // reason for starting no job.
    putTable(60);

    const ChildRun converted = runChild(QStringLiteral(VELMORA_CHILD), {QStringLiteral("convert")}, libraryDirectory);
    QCOMPARE(converted.exitCode, 0);
    // 10 USD at 1.25 USD per euro: 10 * (1 / 1.25) in doubles.
    QCOMPARE(converted.lines.value(QStringLiteral("number")), QStringLiteral("8"));
    QCOMPARE(converted.lines.value(QStringLiteral("qtnetwork")), QStringLiteral("no"));
    QCOMPARE(converted.lines.value(QStringLiteral("module")), QStringLiteral("none"));
    QVERIFY2(converted.lines.value(QStringLiteral("library")).startsWith(expectedLibrary),
             qPrintable(converted.output));

    const ChildRun synced = runChild(QStringLiteral(VELMORA_CHILD), {QStringLiteral("sync")}, libraryDirectory);
    QCOMPARE(synced.exitCode, 0);
    QCOMPARE(synced.lines.value(QStringLiteral("job")), QStringLiteral("no"));
    QCOMPARE(synced.lines.value(QStringLiteral("reason")), QStringLiteral("TableFresh"));
    QCOMPARE(synced.lines.value(QStringLiteral("qtnetwork")), QStringLiteral("no"));
}

void TestNetworkOnDemand::download_data()
{
    addPlaces();
}

// A download loads the module that belongs to the library in use, and works.
void TestNetworkOnDemand::download()
{
    QFETCH(QString, libraryDirectory);
    QFETCH(QString, expectedLibrary);
    QFETCH(QString, expectedModule);
    // Three days, or 259200 seconds, is old enough for a download to start.
    putTable(3 * 24 * 3600);
    // The rate differs from the one in the old table, so the converted number tells which table
    // was used: 6.25 with this one, 8 with the old one.
    const QByteArray fresh = "<Cube><Cube time='2026-12-22'><Cube currency='USD' rate='1.6'/></Cube></Cube>";
    m_server->setResponse({200, fresh, {}, false, false});
    const int requests = m_server->requests();

    // The download child trusts the tests' authority, so it links Qt Network
    // itself; the one that does not is the one whose maps tell.
    for (const char *program : {VELMORA_CHILD, VELMORA_TRUSTING_CHILD}) {
        const ChildRun run = runChild(QString::fromLocal8Bit(program), {QStringLiteral("sync")}, libraryDirectory);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.lines.value(QStringLiteral("job")), QStringLiteral("yes"));
        QCOMPARE(run.lines.value(QStringLiteral("qtnetwork")), QStringLiteral("yes"));
        QVERIFY2(run.lines.value(QStringLiteral("module")).startsWith(expectedModule), qPrintable(run.output));
        QVERIFY2(run.lines.value(QStringLiteral("library")).startsWith(expectedLibrary), qPrintable(run.output));
        if (qstrcmp(program, VELMORA_TRUSTING_CHILD) == 0) {
            QCOMPARE(run.lines.value(QStringLiteral("outcome")), QStringLiteral("Updated"));
            // 10 USD at 1.6 USD per euro: 10 * (1 / 1.6) in doubles.
            QCOMPARE(run.lines.value(QStringLiteral("number")), QStringLiteral("6.25"));
        } else {
            // It reached the server, and refused its certificate.
            QCOMPARE(run.lines.value(QStringLiteral("outcome")), QStringLiteral("NetworkError"));
        }
    }
    // One more request although two programs connected: the one that refused the certificate never
    // got as far as sending its request.
    QCOMPARE(m_server->requests(), requests + 1);
    // The stored table must be byte for byte what the server sent.
    QCOMPARE(readFile(tablePath()), fresh);
}

void TestNetworkOnDemand::noDownloadInAChild_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("qtNetwork");
    QTest::newRow("no application") << QStringLiteral("no application") << QStringLiteral("NoApplication")
                                    << QStringLiteral("no");
    QTest::newRow("module missing") << QStringLiteral("module missing") << QStringLiteral("NetworkUnavailable")
                                    << QStringLiteral("no");
    // Here the network stack is loaded although no download starts; in the two rows above the
    // refusal comes without it.
    QTest::newRow("host offline") << QStringLiteral("host offline") << QStringLiteral("HostOffline")
                                  << QStringLiteral("yes");
}

// The reasons that need a process of their own.
void TestNetworkOnDemand::noDownloadInAChild()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QFETCH(QString, qtNetwork);

    // Left empty, these mean the build tree's library and no wrapping command; the cases below
    // change what they need.
    QString libraryDirectory;
    QStringList prefix;
    QString mode = QStringLiteral("sync");
    // Declared out here, because the directory must outlive the branch that fills it: the helper
    // loads from it later.
    QTemporaryDir alone;
    if (kind == QLatin1String("no application")) {
        mode = QStringLiteral("sync-without-application");
    } else if (kind == QLatin1String("module missing")) {
        // The library on its own, without the module that belongs beside it.
        QVERIFY(alone.isValid());
        const QString library = QStringLiteral(VELMORA_BUILD_LIBRARY_FILE);
        // The copy is named by the library's soname, since that is the name the loader looks for.
        QVERIFY(QFile::copy(library, alone.filePath(QStringLiteral(VELMORA_LIBRARY_SONAME))));
        libraryDirectory = alone.path();
    } else {
        // A network namespace of its own has no interface up.
        QProcess probe;
        // Making a namespace can need rights this process lacks, so a harmless command tries it
        // first. A missing unshare program also ends in the skip.
        probe.start(QStringLiteral("unshare"), {QStringLiteral("-n"), QStringLiteral("true")});
        if (!probe.waitForFinished(waitLimit) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
            SKIP_TEST("cannot make a network namespace here");
        prefix = QStringList{QStringLiteral("unshare"), QStringLiteral("-n")};
        // The helper must start without this variable here, unlike in the other rows.
        qunsetenv("LUMOVELMORA_TEST_LOOPBACK");
    }
    // The table was removed before this row, so a fresh table cannot be the reason that no job
    // starts.
    const ChildRun run = runChild(QStringLiteral(VELMORA_CHILD), {mode}, libraryDirectory, prefix);
    // Comes before the checks, because a failing check leaves the function at once and the
    // following rows would run without the permission.
    allowLoopbackDownloads();
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.lines.value(QStringLiteral("job")), QStringLiteral("no"));
    QCOMPARE(run.lines.value(QStringLiteral("reason")), reason);
    QCOMPARE(run.lines.value(QStringLiteral("qtnetwork")), qtNetwork);
    // Shows that the lone copy was really the one loaded. With the build tree's library the module
    // could have been found, and the row would test something else.
    if (kind == QLatin1String("module missing"))
        QVERIFY2(run.lines.value(QStringLiteral("library")).startsWith(alone.path()), qPrintable(run.output));
}

QTEST_GUILESS_MAIN(TestNetworkOnDemand)
#include "tst_network_ondemand.moc"
