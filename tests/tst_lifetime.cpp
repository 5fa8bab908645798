// SPDX-License-Identifier: LGPL-2.1-or-later
// Handles that must keep working: a moved-from converter, and every kind of
// handle used from a static destructor at exit (in a child process).
#include <QProcess>
#include <QTest>

#include <Velmora/converter.h>
#include <Velmora/unit.h>
#include <Velmora/unitcategory.h>
#include <Velmora/value.h>

#include <utility>

#include "lifetime/latecalls.h"
#include "testutil.h"

using namespace Velmora;

// Moves a converter's contents away in three ways and checks that the emptied object still answers
// lookups and conversions like an untouched one. A second test works out the expected lines in
// this process, starts a helper program that makes the same calls while it exits, and compares
// what that program printed. Each test takes its rows from the function with the same name plus
// "_data", through columns that QFETCH finds by name.
class TestLifetime : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void movedFromConverter_data();
    void movedFromConverter();
    void callsAtExit_data();
    void callsAtExit();
};

enum class MovedFrom { ByConstruction, ByAssignment, Twice };
// Makes the enum known to the meta-type system, so that a test column can hold it.
Q_DECLARE_METATYPE(MovedFrom)

void TestLifetime::movedFromConverter_data()
{
    QTest::addColumn<MovedFrom>("how");
    QTest::newRow("move construction") << MovedFrom::ByConstruction;
    QTest::newRow("move assignment") << MovedFrom::ByAssignment;
    QTest::newRow("moved from twice") << MovedFrom::Twice;
}

void TestLifetime::movedFromConverter()
{
    QFETCH(MovedFrom, how);
    const Converter reference;
    Converter source;
    // Receives the contents in the assignment case and stays default-made in the other two, so the
    // last check covers both states.
    Converter target;
    switch (how) {
    case MovedFrom::ByConstruction: {
        // The new owner dies at the end of this block, so the checks below also show that the
        // source does not lean on it.
        Converter taken(std::move(source));
        QCOMPARE(taken.unit(QStringLiteral("m")), reference.unit(Meter));
        break;
    }
    case MovedFrom::ByAssignment:
        target = std::move(source);
        break;
    case MovedFrom::Twice: {
        Converter first(std::move(source));
        // Moves from a source that is already empty; the result must still be a working converter.
        Converter second(std::move(source));
        QCOMPARE(second.unit(Kilometer), reference.unit(Kilometer));
        break;
    }
    }
    QCOMPARE(source.unit(QStringLiteral("m")), reference.unit(Meter));
    QCOMPARE(source.unit(Mile), reference.unit(Mile));
    QCOMPARE(source.categoryForUnit(QStringLiteral("ms")), reference.category(SpeedCategory));
    QCOMPARE(source.categories(), reference.categories());
    QCOMPARE(source.category(QStringLiteral("Length")), reference.category(LengthCategory));
    QCOMPARE(source.category(TemperatureCategory), reference.category(TemperatureCategory));
    COMPARE_EXACT(source.convert(Value(1.0, Mile), QStringLiteral("km")).number(), 1.60934);
    COMPARE_EXACT(source.convert(Value(1.0, Kilometer), Meter).number(), 1000.0);
    COMPARE_EXACT(source.convert(Value(3.0, Foot), reference.unit(Yard)).number(),
                  reference.convert(Value(3.0, Foot), Yard).number());
    QCOMPARE(target.unit(QStringLiteral("km")), reference.unit(Kilometer));
}

void TestLifetime::callsAtExit_data()
{
    QTest::addColumn<QString>("scenario");
    QTest::newRow("handles made in main") << QStringLiteral("handles");
    QTest::newRow("first converter at exit") << QStringLiteral("first-use");
}

void TestLifetime::callsAtExit()
{
    QFETCH(QString, scenario);
    const QStringList expected = lateCalls(makeLateHandles());
    // An empty line here could match an equally empty line from the child, and the comparison
    // would pass with nothing shown.
    for (const QString &line : expected)
        QVERIFY2(!line.isEmpty(), qPrintable(expected.join(QLatin1Char('|'))));

    QProcess child;
    child.setProgram(QStringLiteral(VELMORA_LIFETIME_EXIT));
    child.setArguments({scenario});
    child.start();
    QVERIFY2(child.waitForFinished(120000), qPrintable(child.errorString()));
    const QString errors = QString::fromLocal8Bit(child.readAllStandardError());
    // Checked before the exit code, which means nothing after a crash.
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QVERIFY2(child.exitCode() == 0, qPrintable(QStringLiteral("exit code %1\n%2").arg(child.exitCode()).arg(errors)));
    QString output = QString::fromUtf8(child.readAllStandardOutput());
    // Without this, "a\nb\n" would split into "a", "b" and an empty third line.
    if (output.endsWith(QLatin1Char('\n')))
        output.chop(1);
    QCOMPARE(output.split(QLatin1Char('\n')), expected);
}

QTEST_GUILESS_MAIN(TestLifetime)
#include "tst_lifetime.moc"
