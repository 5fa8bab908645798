// SPDX-License-Identifier: LGPL-2.1-or-later
#include "appsettings.h"

#include <QLocale>

#include <Velmora/identifiers.h>

#include <clocale>
#include <cstring>

namespace
{

// Keeps the converter's state in QSettings: getters read the store directly, and setters compare
// with it, write, then signal. applyLanguage() leaves its code in a process-wide string that the
// constructor copies, so it must run before the object is created. chooseLanguage() compares
// against that copy to decide whether a restart is needed.
const QString lastInputKey = QStringLiteral("input/lastInput");
const QString categoryKey = QStringLiteral("input/category");
const QString targetKey = QStringLiteral("input/targetUnit");
const QString languageKey = QStringLiteral("language");

// The shipped catalogues, as the build found them in po/.
QStringList shippedLanguages()
{
    return QString::fromLatin1(VELMORA_CONVERTER_LANGUAGES).split(QLatin1Char(','), Qt::SkipEmptyParts);
}

// What applyLanguage() set for this process.
QString &appliedLanguage()
{
    static QString language;
    return language;
}

} // namespace

AppSettings::AppSettings(QObject *parent)
    : QObject(parent)
    , m_runningLanguage(appliedLanguage())
{
}

QString AppSettings::lastInput() const
{
    return m_settings.value(lastInputKey).toString();
}

void AppSettings::setLastInput(const QString &text)
{
    if (text == lastInput())
        return;
    m_settings.setValue(lastInputKey, text);
    Q_EMIT lastInputChanged();
}

int AppSettings::categoryId() const
{
    bool ok = false;
    const int id = m_settings.value(categoryKey).toInt(&ok);
    // A missing or non-numeric entry falls back to length; a stored 0 is a number and is returned.
    return ok ? id : int(Velmora::LengthCategory);
}

void AppSettings::setCategoryId(int categoryId)
{
    // The fallback counts as the current value, so choosing length with nothing stored writes
    // nothing.
    if (categoryId == this->categoryId())
        return;
    m_settings.setValue(categoryKey, categoryId);
    Q_EMIT categoryIdChanged();
}

int AppSettings::targetUnitId() const
{
    bool ok = false;
    const int id = m_settings.value(targetKey).toInt(&ok);
    return ok ? id : int(Velmora::InvalidUnit);
}

void AppSettings::setTargetUnitId(int unitId)
{
    if (unitId == targetUnitId())
        return;
    m_settings.setValue(targetKey, unitId);
    Q_EMIT targetUnitIdChanged();
}

QString AppSettings::language() const
{
    return m_settings.value(languageKey).toString();
}

QVariantList AppSettings::languages() const
{
    QVariantList list;
    list.append(QVariantMap{{QStringLiteral("code"), QString()}, {QStringLiteral("name"), QString()}});
    for (const QString &code : shippedLanguages()) {
        const QLocale locale(code);
        QString name = locale.nativeLanguageName();
        // Tells variants of a language apart: "pt_BR" gives "Português (Brasil)", while "de" stays
        // "Deutsch".
        if (code.contains(QLatin1Char('_')))
            name += QStringLiteral(" (%1)").arg(locale.nativeTerritoryName());
        if (!name.isEmpty())
            name[0] = name.at(0).toUpper();
        list.append(QVariantMap{{QStringLiteral("code"), code}, {QStringLiteral("name"), name}});
    }
    return list;
}

void AppSettings::chooseLanguage(const QString &code)
{
    if (!code.isEmpty() && !shippedLanguages().contains(code))
        return;
    if (code != language()) {
        m_settings.setValue(languageKey, code);
        // Written out before the signals, because the restarted process reads the setting from the
        // store.
        m_settings.sync();
        Q_EMIT languageChanged();
    }
    // Compared even when the stored code is unchanged: running "de" with "fr" stored, choosing
    // "fr" again asks for a restart again, while going back to "de" asks for none.
    if (code != m_runningLanguage)
        Q_EMIT restartRequested();
}

QString AppSettings::storedLanguage()
{
    // QSettings finds its store by the organization and application names, which must be set
    // before this call.
    const QString code = QSettings().value(languageKey).toString();
    return shippedLanguages().contains(code) ? code : QString();
}

void AppSettings::applyLanguage(const QString &code)
{
    appliedLanguage() = code;
    if (code.isEmpty())
        return;
    qputenv("LANGUAGE", code.toLatin1());
    QLocale::setDefault(QLocale(code));
    // gettext ignores LANGUAGE in the C locale.
    const char *messages = std::setlocale(LC_MESSAGES, nullptr);
    // Constructing the application object resets the locale from the environment, so this has to
    // run again afterwards.
    if (!messages || std::strcmp(messages, "C") == 0 || std::strcmp(messages, "POSIX") == 0)
        std::setlocale(LC_MESSAGES, "C.UTF-8");
}
