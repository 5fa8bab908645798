// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QTranslator>

/// Answers qsTr() from the library's gettext catalogues, where the
/// converter's texts have a context of their own.
class GettextTranslator : public QTranslator
{
    Q_OBJECT

public:
    explicit GettextTranslator(QObject *parent = nullptr);

    QString translate(const char *context, const char *sourceText, const char *disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override { return false; }

    /// The context of the converter's texts in the catalogues.
    static const char *messageContext();
};
