// SPDX-License-Identifier: LGPL-2.1-or-later
#include "converterstartup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QUrl>

#include <libintl.h>

#include "appsettings.h"
#include "gettexttranslator.h"

// Registers the window's own types when the static module is linked in.
extern void qml_register_types_VelmoraConverter();

namespace
{

// A directory relative to the program, or the build tree's own when the
// program runs from there.
QString locate(const char *installed, const char *built)
{
    const QString appDir = QCoreApplication::applicationDirPath();
    const QString beside = QDir::cleanPath(appDir + QLatin1Char('/') + QLatin1String(installed));
    if (QFileInfo(beside).isDir())
        return beside;
    const QString buildTree = QString::fromUtf8(VELMORA_CONVERTER_BUILD_DIR);
    if (QFileInfo(QString::fromUtf8(built)).isDir() && (appDir + QLatin1Char('/')).startsWith(buildTree + QLatin1Char('/')))
        return QString::fromUtf8(built);
    return QString();
}

} // namespace

void ConverterStartup::prepare()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Velmora"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("brisa.org"));
    QCoreApplication::setApplicationName(QStringLiteral("velmora-converter"));
    AppSettings::applyLanguage(AppSettings::storedLanguage());
    // The same look everywhere, in screenshots too.
    if (qEnvironmentVariableIsEmpty("QT_QUICK_CONTROLS_STYLE"))
        qputenv("QT_QUICK_CONTROLS_STYLE", "Fusion");
}

void ConverterStartup::setUpApplication(QGuiApplication &application)
{
    const QString locale = locate(VELMORA_CONVERTER_LOCALE_DIR, VELMORA_CONVERTER_BUILD_LOCALE_DIR);
    if (!locale.isEmpty())
        bindtextdomain("velmora6", QFile::encodeName(locale).constData());
    bind_textdomain_codeset("velmora6", "UTF-8");
    // The language was applied before the application object set the locale.
    AppSettings::applyLanguage(AppSettings::storedLanguage());
    application.installTranslator(new GettextTranslator(&application));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.brisa.velmora.converter"));
    qml_register_types_VelmoraConverter();
}

QStringList ConverterStartup::importPaths()
{
    const QString qml = locate(VELMORA_CONVERTER_QML_DIR, VELMORA_CONVERTER_BUILD_QML_DIR);
    return qml.isEmpty() ? QStringList() : QStringList{qml};
}

QQuickWindow *ConverterStartup::loadWindow(QQmlApplicationEngine &engine)
{
    // The window's own module lives in the resources.
    engine.addImportPath(QStringLiteral("qrc:/"));
    for (const QString &path : importPaths())
        engine.addImportPath(path);
    engine.load(QUrl(QStringLiteral("qrc:/VelmoraConverter/Main.qml")));
    const QList<QObject *> roots = engine.rootObjects();
    return roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(roots.first());
}

void ConverterStartup::restart()
{
    QProcess::startDetached(QCoreApplication::applicationFilePath(), QCoreApplication::arguments().mid(1));
    QCoreApplication::quit();
}
