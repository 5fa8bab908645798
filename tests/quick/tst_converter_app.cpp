// SPDX-License-Identifier: LGPL-2.1-or-later
// The converter window as a person uses it: real key events on the real
// window, offscreen.
#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <Velmora/converter.h>
#include <Velmora/currency.h>
#include <Velmora/parseresult.h>

#include "appsettings.h"
#include "converterstartup.h"
#include "currency/rateserver.h"
#include "testutil.h"

#include <cstdio>

using namespace Velmora;

namespace
{

// Key by key, with the text each key types, as a keyboard sends it.
void typeText(QWindow *window, const QString &text)
{
    for (const QChar c : text) {
        // Qt's key codes for printable ASCII are those of the upper-case characters: 'k' is sent
        // as 'K', 0x4B, which is Qt::Key_K, while the event's text stays "k". A character such as
        // '°', 0xB0, has no code here and goes as Key_unknown, carried by its text alone.
        const char16_t u = c.toUpper().unicode();
        const Qt::Key key = u < 0x80 ? Qt::Key(u) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Press, window, key, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, window, key, QString(c), Qt::NoModifier);
    }
}

// Finds an item by its objectName at any depth below the window, or gives null. The names used in
// the tests must therefore match those set in the QML.
QQuickItem *item(QQuickWindow *window, const char *name)
{
    return window->findChild<QQuickItem *>(QLatin1String(name));
}

// A missing item gives a text such as "<no errorLabel>", so that a failed comparison names it
// instead of crashing.
QString textOf(QQuickWindow *window, const char *name)
{
    QQuickItem *found = item(window, name);
    return found ? found->property("text").toString() : QStringLiteral("<no %1>").arg(QLatin1String(name));
}

// What the window shows after a start in the stored language, one line per
// text: the child process of the language test.
int showTexts(int argc, char **argv)
{
    ConverterStartup::prepare();
    QGuiApplication application(argc, argv);
    ConverterStartup::setUpApplication(application);
    QQmlApplicationEngine engine;
    QQuickWindow *window = ConverterStartup::loadWindow(engine);
    if (!window)
        return 1;
    // switchLanguage() reads these lines by position: 0 the refresh button, 1 the date of the
    // rates, 2 the category, 3 the title, 4 the amount. A change of order has to be made there
    // too.
    const QByteArray texts = (textOf(window, "refreshButton") + QLatin1Char('\n') + textOf(window, "ratesDate")
                              + QLatin1Char('\n') + item(window, "categoryBox")->property("displayText").toString()
                              + QLatin1Char('\n') + window->title() + QLatin1Char('\n')
                              + textOf(window, "amountField") + QLatin1Char('\n'))
                                 .toUtf8();
    std::fwrite(texts.constData(), 1, size_t(texts.size()), stdout);
    return 0;
}

// The window as it starts, grabbed into a file: the child process of the
// high-density test.
int saveScreenshot(int argc, char **argv)
{
    ConverterStartup::prepare();
    QGuiApplication application(argc, argv);
    ConverterStartup::setUpApplication(application);
    QQmlApplicationEngine engine;
    QQuickWindow *window = ConverterStartup::loadWindow(engine);
    // The window is grabbed only once it is exposed. Failure to load, to show or to save all end
    // in exit code 1, which highDpi() checks.
    if (!window || !QTest::qWaitForWindowExposed(window))
        return 1;
    return window->grabWindow().save(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
}

} // namespace

// Qt Test runs the slots in the order they are declared, and all of them share one window and one
// set of stored settings. Each test therefore starts from what the one before it left, which is
// why most begin with clearAndType(). failingRefresh() has to stay before successfulRefresh(), as
// it expects that there are no rates yet.
class TestConverterApp : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void typeQuery_data();
    void typeQuery();
    void pickCategory();
    void completionByKeyboard();
    void didYouMean();
    void swap();
    void pickTarget();
    void accessibleNames();
    void switchLanguage();
    void failingRefresh();
    void successfulRefresh();
    void highDpi();
    void cleanupTestCase();

private:
    void clearAndType(const QString &text);
    void focus(const char *name);
    void screenshot(const QString &name);

    // A child of the test object, but deleted earlier, in cleanupTestCase().
    QQmlApplicationEngine *m_engine = nullptr;
    QQuickWindow *m_window = nullptr;
    // The engine's own singleton, hence the instance the window works with: what a key press
    // changes in the window can be checked here.
    AppSettings *m_settings = nullptr;
};

void TestConverterApp::initTestCase()
{
    // Drops what an earlier run stored, so that the window starts with its defaults, among them
    // the "1 km" checked below.
    QSettings().clear();
    m_engine = new QQmlApplicationEngine(this);
    m_window = ConverterStartup::loadWindow(*m_engine);
    QVERIFY(m_window);
    m_settings = m_engine->singletonInstance<AppSettings *>(qmlTypeId("VelmoraConverter", 1, 0, "AppSettings"));
    QVERIFY(m_settings);
    m_window->requestActivate();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    // Focus arrives through the event loop, so it is waited for; key events sent earlier could
    // miss the field.
    QTRY_VERIFY(item(m_window, "amountField")->hasActiveFocus());
    QCOMPARE(textOf(m_window, "amountField"), QStringLiteral("1 km"));
}

void TestConverterApp::clearAndType(const QString &text)
{
    focus("amountField");
    // Emptied by keys as well, whatever the previous test left in the field.
    QTest::keyClick(m_window, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(m_window, Qt::Key_Backspace);
    QCOMPARE(textOf(m_window, "amountField"), QString());
    typeText(m_window, text);
    // Also shows that nothing, such as a completion, changed the text during typing.
    QCOMPARE(textOf(m_window, "amountField"), text);
}

void TestConverterApp::focus(const char *name)
{
    QQuickItem *target = item(m_window, name);
    QVERIFY(target);
    // With Tab as the reason, the control sees focus that came from the keyboard, as it would for
    // a person tabbing to it.
    target->forceActiveFocus(Qt::TabFocusReason);
    QTRY_VERIFY(target->hasActiveFocus());
}

void TestConverterApp::screenshot(const QString &name)
{
    const QImage image = m_window->grabWindow();
    QVERIFY(!image.isNull());
    // mkpath() also succeeds when the directory is already there.
    QDir().mkpath(QStringLiteral(VELMORA_SCREENSHOT_DIR));
    QVERIFY(image.save(QStringLiteral(VELMORA_SCREENSHOT_DIR "/%1.png").arg(name)));
}

void TestConverterApp::typeQuery_data()
{
    // Every row names its target unit, so typeQuery() can expect the single result instead of the
    // list of common units.
    QTest::addColumn<QString>("typed");
    QTest::newRow("feet and inches to centimetres") << QStringLiteral("5 ft 3 in to cm");
    QTest::newRow("speed") << QStringLiteral("100 km/h in mph");
    QTest::newRow("temperature") << QStringLiteral("37 °C to °F");
}

void TestConverterApp::typeQuery()
{
    QFETCH(QString, typed);
    clearAndType(typed);
    // The expected text comes from the library itself, read with the same default locale. The test
    // thus checks that the window passes the query on and shows the answer, not the arithmetic.
    const ParseResult expected = Converter().parse(typed, QLocale());
    QVERIFY2(expected.isValid(), qPrintable(expected.errorString()));
    QCOMPARE(textOf(m_window, "resultText"), expected.convertedValue().toString());
    QVERIFY(item(m_window, "resultText")->isVisible());
    QCOMPARE(textOf(m_window, "errorLabel"), QString());
    QCOMPARE(m_settings->lastInput(), typed);
    // Only the first row starts with a 5, so one picture is taken for the three rows.
    if (typed.startsWith(QLatin1Char('5')))
        screenshot(QStringLiteral("query"));
}

// By keyboard alone: back from the amount to the category picker, one down.
void TestConverterApp::pickCategory()
{
    // No target is named, so the list with one row per common unit appears.
    clearAndType(QStringLiteral("2 km"));
    QQuickItem *list = item(m_window, "resultList");
    QTRY_VERIFY(list->isVisible());
    QCOMPARE(list->property("count").toInt(), Converter().category(LengthCategory).mostCommonUnits().size());
    // Two steps back lead from the amount to the category box; a control added between them in the
    // Tab order breaks this.
    QTest::keyClick(m_window, Qt::Key_Backtab);
    QTest::keyClick(m_window, Qt::Key_Backtab);
    QVERIFY(item(m_window, "categoryBox")->hasActiveFocus());
    QTest::keyClick(m_window, Qt::Key_Down);
    const UnitCategory area = Converter().category(AreaCategory);
    QCOMPARE(item(m_window, "categoryBox")->property("displayText").toString(), area.name());
    // Picking a category replaces the amount: "2 km" becomes 1 of the new category's default unit.
    QCOMPARE(textOf(m_window, "amountField"), QStringLiteral("1 ") + area.defaultUnit().symbol());
    QCOMPARE(m_settings->categoryId(), int(AreaCategory));
    QTRY_COMPARE(list->property("count").toInt(), area.mostCommonUnits().size());
    screenshot(QStringLiteral("every-common-unit"));

    // On to the results by Tab, down one row, and copied.
    for (int i = 0; i < 8 && !list->hasActiveFocus(); ++i)
        QTest::keyClick(m_window, Qt::Key_Tab);
    // The loop gives up after 8 Tabs, so a list that cannot be reached fails here instead of
    // hanging the test.
    QVERIFY(list->hasActiveFocus());
    // The row expected after one press of Down. It also indexes mostCommonUnits() below, so the
    // list has to keep the library's order.
    const int row = list->property("currentIndex").toInt() + 1;
    QTest::keyClick(m_window, Qt::Key_Down);
    QCOMPARE(list->property("currentIndex").toInt(), row);
    QTest::keyClick(m_window, Qt::Key_C, Qt::ControlModifier);
    const Value copied = Value(1, area.defaultUnit()).convertTo(area.mostCommonUnits().at(row));
    QCOMPARE(QGuiApplication::clipboard()->text(), copied.toString());
}

void TestConverterApp::completionByKeyboard()
{
    clearAndType(QStringLiteral("5 kilom"));
    // A QML popup is a QObject but not a QQuickItem, so item() would not find it.
    QObject *popup = m_window->findChild<QObject *>(QStringLiteral("completionPopup"));
    QVERIFY(popup);
    QTRY_VERIFY(popup->property("visible").toBool());
    // The same request the popup is expected to make. At least two matches are needed, since Down
    // has to move from row 0 to row 1.
    const QList<UnitMatch> completions = Converter().completeUnits(QStringLiteral("kilom"), InvalidCategory, 8);
    QVERIFY(completions.size() >= 2);
    QQuickItem *list = item(m_window, "completionList");
    QCOMPARE(list->property("count").toInt(), completions.size());
    screenshot(QStringLiteral("completion"));
    QTest::keyClick(m_window, Qt::Key_Down);
    QCOMPARE(list->property("currentIndex").toInt(), 1);
    QTest::keyClick(m_window, Qt::Key_Return);
    // Only the unfinished word is replaced, by the full name of the second match; the "5 " in
    // front stays.
    QCOMPARE(textOf(m_window, "amountField"), QStringLiteral("5 ") + completions.at(1).name());
    QTRY_VERIFY(!popup->property("visible").toBool());
    // Focus is back in the field, so typing can go on, and the amount now has results.
    QVERIFY(item(m_window, "amountField")->hasActiveFocus());
    QVERIFY(item(m_window, "resultList")->isVisible());
}

void TestConverterApp::didYouMean()
{
    clearAndType(QStringLiteral("3 xkm"));
    QQuickItem *button = item(m_window, "didYouMean");
    QTRY_VERIFY(button->isVisible());
    QVERIFY(!textOf(m_window, "errorLabel").isEmpty());
    screenshot(QStringLiteral("did-you-mean"));
    // The button has to follow the amount directly in the Tab order, as a single Tab must reach
    // it.
    QTest::keyClick(m_window, Qt::Key_Tab);
    QVERIFY(button->hasActiveFocus());
    QTest::keyClick(m_window, Qt::Key_Space);
    // The suggestion replaces the unit alone and keeps the number.
    QCOMPARE(textOf(m_window, "amountField"), QStringLiteral("3 km"));
    QTRY_VERIFY(!button->isVisible());
    QCOMPARE(textOf(m_window, "errorLabel"), QString());
}

void TestConverterApp::swap()
{
    // 5 ft 3 in is 63 in, or 160.02 cm. Swapping turns that result into the new amount, "160.02 cm
    // = ft" in an English locale, which reads back as 5.25 ft.
    clearAndType(QStringLiteral("5 ft 3 in to cm"));
    const Value result = Converter().parse(textOf(m_window, "amountField")).convertedValue();
    focus("swapButton");
    QTest::keyClick(m_window, Qt::Key_Space);
    const QString swapped = textOf(m_window, "amountField");
    QVERIFY2(swapped.endsWith(QStringLiteral(" cm = ft")), qPrintable(swapped));
    const ParseResult again = Converter().parse(swapped, QLocale());
    QVERIFY2(again.isValid(), qPrintable(again.errorString()));
    QCOMPARE(textOf(m_window, "resultText"), again.convertedValue().toString());
    // The field holds the result as text with 15 digits, so the expected number takes the same way
    // through text. A result of 160.02000000000001 would come back as 160.02, and comparing with
    // the unrounded number would then fail.
    COMPARE_EXACT(again.value().number(), QLocale().toDouble(QLocale().toString(result.number(), 'g', 15)));
}

// A target unit picked by keyboard gives one result in that unit.
void TestConverterApp::pickTarget()
{
    clearAndType(QStringLiteral("3 km"));
    QQuickItem *target = item(m_window, "targetBox");
    // Row 0 means no target, so the units start at row 1: two presses of Down reach row 2, which
    // is units().at(1).
    QCOMPARE(target->property("currentIndex").toInt(), 0);
    focus("targetBox");
    QTest::keyClick(m_window, Qt::Key_Down);
    QTest::keyClick(m_window, Qt::Key_Down);
    const Unit second = Converter().category(LengthCategory).units().at(1);
    QCOMPARE(m_settings->targetUnitId(), int(second.id()));
    QTRY_VERIFY(item(m_window, "resultText")->isVisible());
    QCOMPARE(textOf(m_window, "resultText"), Value(3, QStringLiteral("km")).convertTo(second).toString());
    QVERIFY(!item(m_window, "resultList")->isVisible());
    QTest::keyClick(m_window, Qt::Key_Up);
    QTest::keyClick(m_window, Qt::Key_Up);
    // Back on row 0 the target is cleared, and the list takes the place of the single result
    // again.
    QCOMPARE(m_settings->targetUnitId(), int(InvalidUnit));
    QTRY_VERIFY(item(m_window, "resultList")->isVisible());
}

// Every control reachable by Tab has a name for screen readers.
void TestConverterApp::accessibleNames()
{
    // An unknown unit brings up the did-you-mean button, which puts it among the controls that Tab
    // reaches.
    clearAndType(QStringLiteral("3 xkm"));
    QStringList unnamed;
    int reached = 0;
    QQuickItem *first = m_window->activeFocusItem();
    // The walk ends when Tab comes back to where it started; the limit of 40 covers a focus that
    // never returns.
    for (int i = 0; i < 40; ++i) {
        QTest::keyClick(m_window, Qt::Key_Tab);
        QQuickItem *focused = m_window->activeFocusItem();
        if (!focused || focused == first)
            break;
        ++reached;
        // The control, not its inner text editor, carries the name.
        QQuickItem *control = focused;
        // Climbs from the focused item to the nearest one with an objectName, which serves only to
        // identify the item in the failure message.
        while (control && control->objectName().isEmpty() && control->parentItem())
            control = control->parentItem();
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(focused);
        const QString name = accessible ? accessible->text(QAccessible::Name) : QString();
        if (name.isEmpty())
            unnamed << QString::fromLatin1(focused->metaObject()->className()) + QLatin1Char(' ')
                    + (control ? control->objectName() : QString());
    }
    // The did-you-mean button, the target and language pickers, the category, the refresh.
    QVERIFY2(reached >= 5, qPrintable(QString::number(reached)));
    // All unnamed controls are gathered first, so one run lists every one of them.
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral(", "))));
}

// The choice is stored and a restart asked for; a new process shows the
// window in that language.
void TestConverterApp::switchLanguage()
{
    QSignalSpy restart(m_settings, &AppSettings::restartRequested);
    focus("languageBox");
    QTest::keyClick(m_window, Qt::Key_Down);
    QCOMPARE(restart.size(), 1);
    QCOMPARE(m_settings->language(), QStringLiteral("de"));
    // A new QSettings object shows that the choice reached the store, which is where the child
    // process has to find it.
    QCOMPARE(QSettings().value(QStringLiteral("language")).toString(), QStringLiteral("de"));

    // The child starts with the stored category, and "Länge" is expected of it below.
    QCOMPARE(m_settings->categoryId(), int(LengthCategory));
    QProcess child;
    // This same program, which main() sends to showTexts() when it sees the argument.
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--show-texts")});
    QVERIFY(child.waitForFinished(waitLimit));
    QCOMPARE(child.exitCode(), 0);
    // value() gives an empty string for a line that is not there, so short output fails a
    // comparison instead of reading past the end.
    const QStringList lines = QString::fromUtf8(child.readAllStandardOutput()).split(QLatin1Char('\n'));
    QCOMPARE(lines.value(0), QStringLiteral("Wechselkurse aktualisieren"));
    QCOMPARE(lines.value(1), QStringLiteral("Noch keine Wechselkurse"));
    QCOMPARE(lines.value(2), QStringLiteral("Länge"));
    QCOMPARE(lines.value(3), QStringLiteral("Velmora-Umrechner"));
    // The last input is remembered across the restart.
    QCOMPARE(lines.value(4), textOf(m_window, "amountField"));
    // Two empty texts would pass the comparison above.
    QVERIFY(!lines.value(4).isEmpty());

    QTest::keyClick(m_window, Qt::Key_Up);
    QCOMPARE(m_settings->language(), QString());
    // Back to the language this process runs in: no restart needed.
    QCOMPARE(restart.size(), 1);
}

// Against a server of the test's own that answers with an error.
void TestConverterApp::failingRefresh()
{
    // Also where only loopback is up.
    qputenv("LUMOVELMORA_TEST_LOOPBACK", "1");
    // Declared before the server, hence removed only after the server is gone. The certificates
    // have to be made before trustTestAuthority() is given their directory.
    QTemporaryDir certificates;
    QVERIFY(certificates.isValid());
    QVERIFY(makeCertificates(certificates.path()));
    RateServer server(trustTestAuthority(certificates.path()));
    QVERIFY(server.isListening());
    RateServer::Response response;
    response.status = 503;
    response.body = "down for maintenance";
    server.setResponse(response);
    // Taken from the listening server, and set before the button is pressed.
    qputenv("LUMOVELMORA_RATES_URL", server.url().toUtf8());

    focus("refreshButton");
    QTest::keyClick(m_window, Qt::Key_Space);
    // An enabled button is taken as the end of the refresh. This relies on the key press having
    // disabled it by the time keyClick() returns.
    QTRY_VERIFY_WITH_TIMEOUT(item(m_window, "refreshButton")->isEnabled(), waitLimit);
    // A 503 answer is not followed by another try.
    QCOMPARE(server.requests(), 1);
    const QString status = textOf(m_window, "ratesStatus");
    QVERIFY2(status.startsWith(QStringLiteral("The download failed: ")), qPrintable(status));
    // Some reason has to follow the prefix; its wording is left open.
    QVERIFY2(status.size() > int(qstrlen("The download failed: ")), qPrintable(status));
    QCOMPARE(textOf(m_window, "ratesDate"), QStringLiteral("No exchange rates yet"));
    screenshot(QStringLiteral("failed-refresh"));
    // The server ends with this function, so its address must not stay behind for later tests.
    qunsetenv("LUMOVELMORA_RATES_URL");
}

// New rates change what the window shows of a currency amount, and the date.
void TestConverterApp::successfulRefresh()
{
    QTemporaryDir certificates;
    QVERIFY(certificates.isValid());
    QVERIFY(makeCertificates(certificates.path()));
    RateServer server(trustTestAuthority(certificates.path()));
    QVERIFY(server.isListening());
    RateServer::Response response;
    response.body = readFile(QStringLiteral(VELMORA_TEST_RATES_DOCUMENT));
    // An empty document stops the test here, rather than showing up later as a refresh that went
    // wrong.
    QVERIFY(!response.body.isEmpty());
    server.setResponse(response);
    qputenv("LUMOVELMORA_RATES_URL", server.url().toUtf8());

    clearAndType(QStringLiteral("10 EUR"));
    QQuickItem *list = item(m_window, "resultList");
    QTRY_VERIFY(list->isVisible());
    QObject *model = list->property("model").value<QObject *>();
    QVERIFY(model);
    int row = -1;
    // Called by name through the meta-object, so indexOf and textAt have to stay invokable and
    // keep their argument types. The row stays -1 if the call does not go through.
    QVERIFY(QMetaObject::invokeMethod(model, "indexOf", Q_RETURN_ARG(int, row), Q_ARG(int, int(Usd))));
    QVERIFY(row >= 0);
    // Asks the model anew at each call, so the same row can be read before and after the refresh.
    const auto rowText = [model, row] {
        QString text;
        QMetaObject::invokeMethod(model, "textAt", Q_RETURN_ARG(QString, text), Q_ARG(int, row));
        return text;
    };
    const QString before = rowText();

    focus("refreshButton");
    QTest::keyClick(m_window, Qt::Key_Space);
    // A failed refresh shows another text, so it ends in the timeout.
    QTRY_COMPARE_WITH_TIMEOUT(textOf(m_window, "ratesStatus"), QStringLiteral("The exchange rates are updated."),
                              waitLimit);
    const QString expected = Converter().convert(Value(10, Eur), Usd).toString();
    QVERIFY(!expected.isEmpty());
    // The downloaded rates have to give another amount than the earlier ones; otherwise a window
    // that never updated its rows would pass the next check.
    QVERIFY2(before != expected, qPrintable(before));
    QCOMPARE(rowText(), expected);
    QCOMPARE(textOf(m_window, "ratesDate"),
             QStringLiteral("Rates of ") + QLocale().toString(Currency::conversionTableDate(), QLocale::LongFormat));
    screenshot(QStringLiteral("rates-updated"));
    qunsetenv("LUMOVELMORA_RATES_URL");
}

// The same window at twice the scale, for a look at high-density screens.
void TestConverterApp::highDpi()
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Qt reads the scale factor when the application object is created, so it takes a new process.
    // The rest of the environment is handed on unchanged.
    environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--screenshot"), QStringLiteral(VELMORA_SCREENSHOT_DIR "/scale-2.png")});
    QVERIFY(child.waitForFinished(waitLimit));
    QCOMPARE(child.exitCode(), 0);
    const QImage image(QStringLiteral(VELMORA_SCREENSHOT_DIR "/scale-2.png"));
    // The loaded picture has a ratio of 1, so its width and height count device pixels. The
    // window's own size is in logical pixels: a window 400 wide has to give a picture 800 wide.
    COMPARE_EXACT(image.devicePixelRatio(), 1.0);
    QCOMPARE(image.width(), 2 * m_window->width());
    QCOMPARE(image.height(), 2 * m_window->height());
}

void TestConverterApp::cleanupTestCase()
{
    // Takes the window and the settings object with it, so neither pointer may be used from here
    // on.
    delete m_engine;
    m_engine = nullptr;
}

int main(int argc, char **argv)
{
    // The two child modes come before anything else, since each creates an application object of
    // its own and Qt Test does not know these arguments.
    if (argc > 1 && qstrcmp(argv[1], "--show-texts") == 0)
        return showTexts(argc, argv);
    if (argc > 2 && qstrcmp(argv[1], "--screenshot") == 0)
        return saveScreenshot(argc, argv);
    ConverterStartup::prepare();
    QGuiApplication application(argc, argv);
    ConverterStartup::setUpApplication(application);
    TestConverterApp test;
    // The exit code is the number of failed tests, so 0 means that all passed.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_converter_app.moc"
