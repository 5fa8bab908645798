// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QObject>
#include <QSettings>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

/**
 * What the converter remembers between runs (the last input, category and
 * target unit, the language), and the restart that a new language needs:
 * the library's texts are fixed at its first converter, so a language
 * takes effect in a new process.
 */
class AppSettings : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString lastInput READ lastInput WRITE setLastInput NOTIFY lastInputChanged FINAL)
    Q_PROPERTY(int categoryId READ categoryId WRITE setCategoryId NOTIFY categoryIdChanged FINAL)
    Q_PROPERTY(int targetUnitId READ targetUnitId WRITE setTargetUnitId NOTIFY targetUnitIdChanged FINAL)
    Q_PROPERTY(QString language READ language NOTIFY languageChanged FINAL)
    Q_PROPERTY(QString runningLanguage READ runningLanguage CONSTANT FINAL)
    Q_PROPERTY(QVariantList languages READ languages CONSTANT FINAL)

public:
    explicit AppSettings(QObject *parent = nullptr);

    QString lastInput() const;
    void setLastInput(const QString &text);
    int categoryId() const;
    void setCategoryId(int categoryId);
    int targetUnitId() const;
    void setTargetUnitId(int unitId);
    /// The stored language code; empty for the system's language.
    QString language() const;
    /// The language this process shows, fixed at its start.
    QString runningLanguage() const { return m_runningLanguage; }
    /// The choices: {code, name} with the name in its own language, the
    /// system's language first with an empty code.
    QVariantList languages() const;

    /// Stores @p code and asks for a restart when it differs from the
    /// language in use.
    Q_INVOKABLE void chooseLanguage(const QString &code);

    /// The language stored in the settings, read before anything translates.
    static QString storedLanguage();
    /// Makes @p code the language of texts and numbers for this process.
    static void applyLanguage(const QString &code);

Q_SIGNALS:
    void lastInputChanged();
    void categoryIdChanged();
    void targetUnitIdChanged();
    void languageChanged();
    /// The application should start anew with the stored language.
    void restartRequested();

private:
    QSettings m_settings;
    QString m_runningLanguage;
};
