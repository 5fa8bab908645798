// SPDX-License-Identifier: LGPL-2.1-or-later
// How the handles and identifiers fit into Qt: debug output, names from the
// meta-object system, sharing traits, QVariant and the version macros.
#include <QList>
#include <QMetaEnum>
#include <QTest>
#include <QVariant>

#include <Velmora/converter.h>
#include <Velmora/identifiers.h>
#include <Velmora/unit.h>
#include <Velmora/unitcategory.h>
#include <Velmora/value.h>
#include <Velmora/version.h>

#include <limits>
#include <set>
#include <type_traits>

#include "testutil.h"

#if VELMORA_VERSION < VELMORA_VERSION_CHECK(0, 2, 0)
#error "the version macros must work in the preprocessor"
#endif

using namespace Velmora;

namespace
{

// Collects the messages written while it lives, instead of printing them.
class MessageCapture
{
public:
    MessageCapture()
    {
        s_messages.clear();
        m_previous = qInstallMessageHandler(&MessageCapture::handler);
    }
    ~MessageCapture() { qInstallMessageHandler(m_previous); }
    MessageCapture(const MessageCapture &) = delete;
    MessageCapture &operator=(const MessageCapture &) = delete;

    QStringList messages() const { return s_messages; }

private:
    static void handler(QtMsgType, const QMessageLogContext &, const QString &message)
    {
        s_messages.append(message);
    }
    static QStringList s_messages;
    QtMessageHandler m_previous;
};
QStringList MessageCapture::s_messages;

// Writes the handle or identifier inside @p object through its own operator.
bool debugTyped(const QVariant &object)
{
    const QMetaType type = object.metaType();
    if (type == QMetaType::fromType<Value>())
        qDebug() << object.value<Value>();
    else if (type == QMetaType::fromType<Unit>())
        qDebug() << object.value<Unit>();
    else if (type == QMetaType::fromType<UnitCategory>())
        qDebug() << object.value<UnitCategory>();
    else if (type == QMetaType::fromType<CategoryId>())
        qDebug() << object.value<CategoryId>();
    else if (type == QMetaType::fromType<UnitId>())
        qDebug() << object.value<UnitId>();
    else
        return false;
    return true;
}

template<typename T>
void checkSharedTraits()
{
    static_assert(QTypeInfo<T>::isRelocatable, "moved in memory by Qt containers");
    static_assert(QTypeInfo<T>::isComplex, "has a reference count to keep");
    static_assert(noexcept(std::declval<T &>().swap(std::declval<T &>())), "member swap is noexcept");
    static_assert(std::is_nothrow_move_constructible_v<T> && std::is_nothrow_move_assignable_v<T>,
                  "moves never throw");
    static_assert(std::is_nothrow_swappable_v<T>, "swap() never throws");
}

// Swaps @p a and @p b by member and by free function, and moves them through
// a container that relocates its elements, checking each step.
template<typename T>
void checkSwapAndRelocation(const T &a, const T &b)
{
    QVERIFY(a != b);
    T first = a;
    T second = b;
    first.swap(second);
    QVERIFY(first == b);
    QVERIFY(second == a);
    swap(first, second);
    QVERIFY(first == a);
    QVERIFY(second == b);

    // Growing at the front makes the list move its elements as memory.
    QList<T> list;
    for (int i = 0; i < 100; ++i)
        list.prepend(i % 2 ? a : b);
    for (int i = 0; i < 100; ++i)
        QVERIFY2(list.at(i) == (i % 2 ? b : a), qPrintable(QString::number(i)));
}

template<typename T>
void checkRoundTrip(const QVariant &object, const QVariant &same, const QVariant &different)
{
    QVERIFY(object.canConvert<T>());
    const T held = object.value<T>();
    QVERIFY(held == same.value<T>());
    QVERIFY(held != different.value<T>());
    // Through a copy of the variant and back into a new one.
    const QVariant copy = object;
    QVERIFY(copy.value<T>() == held);
    QVERIFY(QVariant::fromValue(held) == object);
    QVERIFY(object == same);
    QVERIFY(object != different);
}

} // namespace

Q_DECLARE_METATYPE(QMetaType)

class TestQtConventions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void debugOutput_data();
    void debugOutput();
    void debugKeepsStreamState();
    void enumNames_data();
    void enumNames();
    void enumsCoverRegistry();
    void sharedHandles();
    void variantRoundTrip_data();
    void variantRoundTrip();
    void variantConverter();
    void versionMacros();
    void versionOrder_data();
    void versionOrder();
};

void TestQtConventions::debugOutput_data()
{
    QTest::addColumn<QVariant>("object");
    QTest::addColumn<QString>("expected");

    const Converter converter;
    const Value mph = Value(100, QStringLiteral("km/h")).convertTo(QStringLiteral("mph"));
    QTest::newRow("value") << QVariant::fromValue(mph) << QStringLiteral("Velmora::Value(62.1372, \"mph\")");
    QTest::newRow("whole value") << QVariant::fromValue(Value(3, Kilometer))
                                 << QStringLiteral("Velmora::Value(3, \"km\")");
    QTest::newRow("negative value") << QVariant::fromValue(Value(-40.5, Celsius))
                                    << QStringLiteral("Velmora::Value(-40.5, \"°C\")");
    QTest::newRow("NaN value") << QVariant::fromValue(Value(std::numeric_limits<double>::quiet_NaN(), Kilometer))
                               << QStringLiteral("Velmora::Value(nan, \"km\")");
    QTest::newRow("unknown unit") << QVariant::fromValue(Value(1, QStringLiteral("no such unit")))
                                  << QStringLiteral("Velmora::Value(1, Velmora::Unit())");
    QTest::newRow("null value") << QVariant::fromValue(Value()) << QStringLiteral("Velmora::Value()");
    QTest::newRow("failed conversion") << QVariant::fromValue(Value(1, Kilometer).convertTo(Kilogram))
                                       << QStringLiteral("Velmora::Value()");

    QTest::newRow("unit") << QVariant::fromValue(converter.unit(Kilometer))
                          << QStringLiteral("Velmora::Unit(Velmora::Kilometer, \"km\")");
    QTest::newRow("unit sharing a name") << QVariant::fromValue(converter.unit(MassNewton))
                                         << QStringLiteral("Velmora::Unit(Velmora::MassNewton, \"N\")");
    QTest::newRow("null unit") << QVariant::fromValue(Unit()) << QStringLiteral("Velmora::Unit()");

    QTest::newRow("category") << QVariant::fromValue(converter.category(LengthCategory))
                              << QStringLiteral("Velmora::UnitCategory(Velmora::LengthCategory, \"Length\")");
    QTest::newRow("category of two words")
        << QVariant::fromValue(converter.category(FuelEfficiencyCategory))
        << QStringLiteral("Velmora::UnitCategory(Velmora::FuelEfficiencyCategory, \"Fuel Efficiency\")");
    QTest::newRow("null category") << QVariant::fromValue(UnitCategory())
                                   << QStringLiteral("Velmora::UnitCategory()");

    QTest::newRow("category id") << QVariant::fromValue(LengthCategory) << QStringLiteral("Velmora::LengthCategory");
    QTest::newRow("last category id") << QVariant::fromValue(BinaryDataCategory)
                                      << QStringLiteral("Velmora::BinaryDataCategory");
    QTest::newRow("invalid category id") << QVariant::fromValue(InvalidCategory)
                                         << QStringLiteral("Velmora::InvalidCategory");
    QTest::newRow("unit id") << QVariant::fromValue(Kilometer) << QStringLiteral("Velmora::Kilometer");
    QTest::newRow("currency id") << QVariant::fromValue(Eur) << QStringLiteral("Velmora::Eur");
    QTest::newRow("last unit id") << QVariant::fromValue(Bit) << QStringLiteral("Velmora::Bit");
    QTest::newRow("invalid unit id") << QVariant::fromValue(InvalidUnit) << QStringLiteral("Velmora::InvalidUnit");
    QTest::newRow("unit id of no unit") << QVariant::fromValue(static_cast<UnitId>(12345))
                                        << QStringLiteral("Velmora::UnitId(12345)");
}

void TestQtConventions::debugOutput()
{
    QFETCH(QVariant, object);
    QFETCH(QString, expected);

    {
        const MessageCapture capture;
        QVERIFY2(debugTyped(object), object.metaType().name());
        QCOMPARE(capture.messages(), QStringList{expected});
    }
    // A QVariant finds the same operator through its meta-type.
    QVERIFY(object.metaType().hasRegisteredDebugStreamOperator());
    const MessageCapture capture;
    qDebug() << object;
    QCOMPARE(capture.messages(),
             QStringList{QStringLiteral("QVariant(%1, %2)").arg(QLatin1String(object.metaType().name()), expected)});
}

void TestQtConventions::debugKeepsStreamState()
{
    const Converter converter;
    const Unit kilometer = converter.unit(Kilometer);
    const Value mph = Value(100, QStringLiteral("km/h")).convertTo(QStringLiteral("mph"));
    const MessageCapture capture;
    // Spacing comes back after each object, nospace() stays, the stream's
    // number precision applies and noquote() drops the quotes.
    qDebug() << kilometer << 1 << converter.category(AngleCategory) << 2;
    qDebug().nospace() << kilometer << 1 << mph << 2;
    qDebug() << qSetRealNumberPrecision(12) << mph;
    qDebug().noquote() << kilometer;
    QCOMPARE(capture.messages(),
             (QStringList{
                 QStringLiteral("Velmora::Unit(Velmora::Kilometer, \"km\") 1 "
                                "Velmora::UnitCategory(Velmora::AngleCategory, \"Angle\") 2"),
                 QStringLiteral("Velmora::Unit(Velmora::Kilometer, \"km\")1Velmora::Value(62.1372, \"mph\")2"),
                 QStringLiteral("Velmora::Value(%1, \"mph\")").arg(QString::number(mph.number(), 'g', 12)),
                 QStringLiteral("Velmora::Unit(Velmora::Kilometer, km)"),
             }));
}

void TestQtConventions::enumNames_data()
{
    QTest::addColumn<QMetaType>("type");
    QTest::addColumn<int>("value");
    QTest::addColumn<QByteArray>("key");

    const QMetaType category = QMetaType::fromType<CategoryId>();
    const QMetaType unit = QMetaType::fromType<UnitId>();
    QTest::newRow("InvalidCategory") << category << int(InvalidCategory) << QByteArray("InvalidCategory");
    QTest::newRow("LengthCategory") << category << 0 << QByteArray("LengthCategory");
    QTest::newRow("ElectricalCurrentCategory") << category << 22 << QByteArray("ElectricalCurrentCategory");
    QTest::newRow("BinaryDataCategory") << category << 25 << QByteArray("BinaryDataCategory");
    QTest::newRow("InvalidUnit") << unit << int(InvalidUnit) << QByteArray("InvalidUnit");
    QTest::newRow("Kilometer") << unit << 2007 << QByteArray("Kilometer");
    QTest::newRow("SquareMeter") << unit << 1010 << QByteArray("SquareMeter");
    QTest::newRow("MassNewton") << unit << 4026 << QByteArray("MassNewton");
    QTest::newRow("ForceNewton") << unit << 15010 << QByteArray("ForceNewton");
    QTest::newRow("EnergyNanometer") << unit << 7025 << QByteArray("EnergyNanometer");
    QTest::newRow("Eur") << unit << 8000 << QByteArray("Eur");
    QTest::newRow("Micrometer2") << unit << 33002 << QByteArray("Micrometer2");
    QTest::newRow("Bit") << unit << 34033 << QByteArray("Bit");
}

void TestQtConventions::enumNames()
{
    QFETCH(QMetaType, type);
    QFETCH(int, value);
    QFETCH(QByteArray, key);

    const QMetaEnum metaEnum = type == QMetaType::fromType<CategoryId>() ? QMetaEnum::fromType<CategoryId>()
                                                                         : QMetaEnum::fromType<UnitId>();
    QVERIFY(metaEnum.isValid());
    QCOMPARE(metaEnum.scope(), "Velmora");
    QCOMPARE(QByteArray("Velmora::") + metaEnum.enumName(), QByteArray(type.name()));
    QVERIFY(!metaEnum.isScoped());
    QVERIFY(!metaEnum.isFlag());
    QCOMPARE(metaEnum.enclosingMetaObject(), &Velmora::staticMetaObject);
    QCOMPARE(QByteArray(metaEnum.valueToKey(value)), key);
    bool ok = false;
    QCOMPARE(metaEnum.keyToValue(key.constData(), &ok), value);
    QVERIFY(ok);
    QCOMPARE(metaEnum.keyToValue(("Velmora::" + key).constData(), &ok), value);
    QVERIFY(ok);
}

void TestQtConventions::enumsCoverRegistry()
{
    // Every identifier the registry uses has a name, and every name but the
    // invalid ones belongs to something in the registry.
    const QMetaEnum categories = QMetaEnum::fromType<CategoryId>();
    const QMetaEnum units = QMetaEnum::fromType<UnitId>();
    const Converter converter;
    std::set<int> unitIds;
    for (const UnitCategory &category : converter.categories()) {
        QVERIFY2(categories.valueToKey(category.id()), qPrintable(category.name()));
        for (const Unit &unit : category.units()) {
            QVERIFY2(units.valueToKey(unit.id()), qPrintable(unit.description()));
            unitIds.insert(unit.id());
        }
    }
    QCOMPARE(categories.keyCount(), int(converter.categories().size()) + 1);
    QCOMPARE(units.keyCount(), int(unitIds.size()) + 1);
    for (int i = 0; i < units.keyCount(); ++i) {
        if (units.value(i) != InvalidUnit)
            QVERIFY2(converter.unit(static_cast<UnitId>(units.value(i))).isValid(), units.key(i));
    }
}

void TestQtConventions::sharedHandles()
{
    checkSharedTraits<Value>();
    checkSharedTraits<Unit>();
    checkSharedTraits<UnitCategory>();
    checkSharedTraits<Converter>();

    const Converter converter;
    checkSwapAndRelocation(Value(1, Kilometer), Value(2, Mile));
    if (QTest::currentTestFailed())
        return;
    checkSwapAndRelocation(Value(), Value(2.5, QStringLiteral("kg")));
    if (QTest::currentTestFailed())
        return;
    checkSwapAndRelocation(converter.unit(Kilometer), converter.unit(Celsius));
    if (QTest::currentTestFailed())
        return;
    checkSwapAndRelocation(Unit(), converter.unit(Eur));
    if (QTest::currentTestFailed())
        return;
    checkSwapAndRelocation(converter.category(LengthCategory), converter.category(CurrencyCategory));
    if (QTest::currentTestFailed())
        return;
    checkSwapAndRelocation(UnitCategory(), converter.category(AngleCategory));
    if (QTest::currentTestFailed())
        return;

    // Converters have no equality; each one must still reach the registry
    // after being swapped and relocated.
    Converter first;
    Converter second;
    first.swap(second);
    swap(first, second);
    QList<Converter> list;
    for (int i = 0; i < 50; ++i)
        list.prepend(i % 2 ? first : second);
    for (const Converter &each : std::as_const(list))
        QCOMPARE(each.unit(Kilometer), converter.unit(Kilometer));
}

void TestQtConventions::variantRoundTrip_data()
{
    QTest::addColumn<QVariant>("object");
    QTest::addColumn<QVariant>("same");
    QTest::addColumn<QVariant>("different");
    QTest::addColumn<QByteArray>("typeName");

    const Converter converter;
    QTest::newRow("value") << QVariant::fromValue(Value(100, QStringLiteral("km/h")))
                           << QVariant::fromValue(Value(100, KilometerPerHour))
                           << QVariant::fromValue(Value(100, MilePerHour)) << QByteArray("Velmora::Value");
    QTest::newRow("converted value") << QVariant::fromValue(Value(1, Kilometer).convertTo(Meter))
                                     << QVariant::fromValue(Value(1000, Meter))
                                     << QVariant::fromValue(Value(1, Kilometer)) << QByteArray("Velmora::Value");
    QTest::newRow("null value") << QVariant::fromValue(Value()) << QVariant::fromValue(Value(1, Kilometer).convertTo(Kelvin))
                                << QVariant::fromValue(Value(0, Meter)) << QByteArray("Velmora::Value");
    QTest::newRow("unit") << QVariant::fromValue(converter.unit(Kilometer))
                          << QVariant::fromValue(converter.unit(QStringLiteral("km")))
                          << QVariant::fromValue(converter.unit(Meter)) << QByteArray("Velmora::Unit");
    QTest::newRow("null unit") << QVariant::fromValue(Unit()) << QVariant::fromValue(converter.unit(QStringLiteral("no such unit")))
                               << QVariant::fromValue(converter.unit(Meter)) << QByteArray("Velmora::Unit");
    QTest::newRow("category") << QVariant::fromValue(converter.category(MassCategory))
                              << QVariant::fromValue(converter.unit(Kilogram).category())
                              << QVariant::fromValue(converter.category(LengthCategory))
                              << QByteArray("Velmora::UnitCategory");
    QTest::newRow("null category") << QVariant::fromValue(UnitCategory())
                                   << QVariant::fromValue(converter.category(InvalidCategory))
                                   << QVariant::fromValue(converter.category(LengthCategory))
                                   << QByteArray("Velmora::UnitCategory");
    QTest::newRow("category id") << QVariant::fromValue(SpeedCategory) << QVariant::fromValue(CategoryId(4))
                                 << QVariant::fromValue(MassCategory) << QByteArray("Velmora::CategoryId");
    QTest::newRow("unit id") << QVariant::fromValue(Mile) << QVariant::fromValue(converter.unit(QStringLiteral("mi")).id())
                             << QVariant::fromValue(Kilometer) << QByteArray("Velmora::UnitId");
}

void TestQtConventions::variantRoundTrip()
{
    QFETCH(QVariant, object);
    QFETCH(QVariant, same);
    QFETCH(QVariant, different);
    QFETCH(QByteArray, typeName);

    QCOMPARE(QByteArray(object.metaType().name()), typeName);
    QCOMPARE(QMetaType::fromName(typeName), object.metaType());
    QCOMPARE(same.metaType(), object.metaType());
    const QMetaType type = object.metaType();
    if (type == QMetaType::fromType<Value>())
        checkRoundTrip<Value>(object, same, different);
    else if (type == QMetaType::fromType<Unit>())
        checkRoundTrip<Unit>(object, same, different);
    else if (type == QMetaType::fromType<UnitCategory>())
        checkRoundTrip<UnitCategory>(object, same, different);
    else if (type == QMetaType::fromType<CategoryId>())
        checkRoundTrip<CategoryId>(object, same, different);
    else if (type == QMetaType::fromType<UnitId>())
        checkRoundTrip<UnitId>(object, same, different);
    else
        QFAIL(typeName.constData());
}

void TestQtConventions::variantConverter()
{
    const QVariant variant = QVariant::fromValue(Converter());
    QCOMPARE(QByteArray(variant.metaType().name()), QByteArray("Velmora::Converter"));
    QVERIFY(variant.canConvert<Converter>());
    QVERIFY(!variant.canConvert<Value>());
    const Converter held = variant.value<Converter>();
    const Value miles = held.convert(Value(100, Kilometer), Mile);
    QVERIFY(miles.isValid());
    // 100 × 1000 ÷ 1609.34, worked out by hand in doubles.
    COMPARE_EXACT(miles.number(), 62.137273664980675);
    QCOMPARE(held.categories().size(), Converter().categories().size());
}

void TestQtConventions::versionMacros()
{
    QCOMPARE(QByteArray(VELMORA_VERSION_STRING), QByteArray(VELMORA_TEST_PROJECT_VERSION));
    QCOMPARE(QStringLiteral("%1.%2.%3").arg(VELMORA_VERSION_MAJOR).arg(VELMORA_VERSION_MINOR).arg(VELMORA_VERSION_PATCH),
             QLatin1String(VELMORA_VERSION_STRING));
    // The parts as the build states them, read here from its version string.
    const QList<QByteArray> parts = QByteArray(VELMORA_TEST_PROJECT_VERSION).split('.');
    QCOMPARE(parts.size(), 3);
    QCOMPARE(VELMORA_VERSION_MAJOR, parts[0].toInt());
    QCOMPARE(VELMORA_VERSION_MINOR, parts[1].toInt());
    QCOMPARE(VELMORA_VERSION_PATCH, parts[2].toInt());
    QCOMPARE(VELMORA_VERSION, parts[0].toInt() * 0x10000 + parts[1].toInt() * 0x100 + parts[2].toInt());
    // The same encoding as Qt's, so both read alike in #if lines.
    QCOMPARE(VELMORA_VERSION_CHECK(6, 4, 2), 0x060402);
    QCOMPARE(VELMORA_VERSION_CHECK(0, 2, 1), 0x000201);
    QCOMPARE(VELMORA_VERSION_CHECK(1, 0, 255), 0x0100ff);
    QCOMPARE(VELMORA_VERSION_CHECK(6, 4, 2), QT_VERSION_CHECK(6, 4, 2));
}

void TestQtConventions::versionOrder_data()
{
    QTest::addColumn<int>("older");
    QTest::addColumn<int>("newer");

    QTest::newRow("patch") << VELMORA_VERSION_CHECK(0, 2, 0) << VELMORA_VERSION_CHECK(0, 2, 1);
    QTest::newRow("minor over patch") << VELMORA_VERSION_CHECK(0, 1, 255) << VELMORA_VERSION_CHECK(0, 2, 0);
    QTest::newRow("major over minor") << VELMORA_VERSION_CHECK(0, 255, 255) << VELMORA_VERSION_CHECK(1, 0, 0);
    QTest::newRow("first release") << 0x000100 << VELMORA_VERSION;
}

void TestQtConventions::versionOrder()
{
    QFETCH(int, older);
    QFETCH(int, newer);
    QVERIFY2(older < newer, qPrintable(QStringLiteral("0x%1 < 0x%2").arg(older, 6, 16, QLatin1Char('0')).arg(newer, 6, 16, QLatin1Char('0'))));
}

QTEST_GUILESS_MAIN(TestQtConventions)
#include "tst_qtconventions.moc"
