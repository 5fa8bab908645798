// SPDX-License-Identifier: LGPL-2.1-or-later
// In the C locale the registry is built without binding the library's
// message domain: gettext reads no catalogue there, and the domain is bound
// at its first lookup.
#include <QTest>

#include <Velmora/converter.h>
#include <Velmora/value.h>

#include <libintl.h>

#include <clocale>
#include <cstring>

using namespace Velmora;

class TestLazyBinding : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void notBoundInTheCLocale();
};

void TestLazyBinding::notBoundInTheCLocale()
{
    // As a process that never calls setlocale() runs (QCoreApplication set
    // the environment's locale, C.UTF-8 here, where gettext does translate).
    QVERIFY(std::setlocale(LC_ALL, "C"));
    const QByteArray unbound = bindtextdomain("velmora-lazy-binding-probe", nullptr);
    const Converter converter;
    QVERIFY(converter.unit(QStringLiteral("km")).isValid());
    QCOMPARE(QByteArray(bindtextdomain("velmora6", nullptr)), unbound);
    // Conversions and lookups need no binding either.
    const Value value(1.0, QStringLiteral("km"));
    QVERIFY(value.convertTo(QStringLiteral("m")).isValid());
    QCOMPARE(QByteArray(bindtextdomain("velmora6", nullptr)), unbound);
}

QTEST_GUILESS_MAIN(TestLazyBinding)
#include "tst_lazybinding.moc"
