// SPDX-License-Identifier: LGPL-2.1-or-later
// Catalogues that a test writes as .po text and compiles with msgfmt.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTest>

namespace TestCatalogue
{

// The header of a UTF-8 catalogue with the English plural rule.
constexpr char header[] = "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
                          "\"Plural-Forms: nplurals=2; plural=(n != 1);\\n\"\n\n";

// @p text as a quoted .po string.
inline QByteArray quoted(const QByteArray &text)
{
    QByteArray escaped = text;
    escaped.replace('\\', "\\\\").replace('"', "\\\"");
    return '"' + escaped + '"';
}

// Writes @p po as <root>/xx/LC_MESSAGES/velmora6.po and compiles it beside
// itself; a failure fails the calling test.
inline void compile(const QString &root, const QByteArray &po)
{
    const QString directory = root + QStringLiteral("/xx/LC_MESSAGES");
    QVERIFY(QDir().mkpath(directory));
    QFile source(directory + QStringLiteral("/velmora6.po"));
    QVERIFY(source.open(QIODevice::WriteOnly));
    QVERIFY(source.write(po) == po.size());
    source.close();
    QProcess msgfmt;
    msgfmt.start(QStringLiteral(VELMORA_TEST_MSGFMT),
                 {QStringLiteral("-o"), directory + QStringLiteral("/velmora6.mo"), source.fileName()});
    QVERIFY(msgfmt.waitForFinished(60000));
    QVERIFY2(msgfmt.exitStatus() == QProcess::NormalExit && msgfmt.exitCode() == 0,
             msgfmt.readAllStandardError().constData());
}

} // namespace TestCatalogue
