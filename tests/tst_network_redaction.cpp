// SPDX-License-Identifier: LGPL-2.1-or-later
// The error text of a failed download never shows the address's secrets in
// any of the forms Qt may print them in, and making it makes Qt say nothing.
#include <QRegularExpression>
#include <QTest>

#include "redaction_p.h"

using namespace Velmora;

class TestNetworkRedaction : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }
    void redacted_data();
    void redacted();
};

void TestNetworkRedaction::redacted_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    const QString fallback = QStringLiteral("FALLBACK");
    const QString plain = QStringLiteral("https://alice:S3cret@rates.example/daily.xml?token=T0ken#part");
    QTest::newRow("the whole address, encoded")
        << plain << QStringLiteral("Error transferring %1 - server replied: Not Found").arg(plain)
        << QStringLiteral("Error transferring https://rates.example/daily.xml - server replied: Not Found");
    QTest::newRow("no address") << plain << QStringLiteral("Connection refused")
                                << QStringLiteral("Connection refused");
    QTest::newRow("the password alone") << plain << QStringLiteral("bad password S3cret") << fallback;
    QTest::newRow("the query alone") << plain << QStringLiteral("rejected token=T0ken") << fallback;
    QTest::newRow("the fragment alone") << plain << QStringLiteral("no #part here") << fallback;

    const QString encoded = QStringLiteral("https://b%C3%B6b:p%40ss%20w0rd@rates.example/x.xml?q=%C3%A9t%C3%A9");
    QTest::newRow("the whole address, with encoded credentials")
        << encoded << QStringLiteral("Error transferring %1").arg(encoded)
        << QStringLiteral("Error transferring https://rates.example/x.xml");
    QTest::newRow("the user information fully decoded")
        << encoded << QStringLiteral("login b\u00f6b:p@ss w0rd refused") << fallback;
    QTest::newRow("the user name fully decoded") << encoded << QStringLiteral("no user b\u00f6b") << fallback;
    QTest::newRow("the password fully decoded") << encoded << QStringLiteral("wrong: p@ss w0rd") << fallback;
    QTest::newRow("the password encoded") << encoded << QStringLiteral("wrong: p%40ss%20w0rd") << fallback;
    QTest::newRow("the query fully decoded") << encoded << QStringLiteral("no q=\u00e9t\u00e9") << fallback;
    QTest::newRow("a user name without password, decoded")
        << QStringLiteral("https://d%C3%A4ve@rates.example/x.xml") << QStringLiteral("who is d\u00e4ve") << fallback;
}

void TestNetworkRedaction::redacted()
{
    QFETCH(QString, url);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    const QUrl address(url, QUrl::TolerantMode);
    QVERIFY(address.isValid());
    QCOMPARE(redactedErrorText(text, {address, QUrl()}, QStringLiteral("FALLBACK")), expected);
}

QTEST_GUILESS_MAIN(TestNetworkRedaction)
#include "tst_network_redaction.moc"
