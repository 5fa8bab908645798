// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringView>

namespace Velmora
{

/**
 * A message text split at its placeholders once, so that filling it in is
 * a copy of the pieces. The placeholders are those of fillPlaceholders():
 * %1 to %99 and %L1 to %L99, the lowest number present taking the first
 * argument; a number without an argument stays text.
 */
class MessagePattern
{
public:
    MessagePattern() = default;
    /// Splits the UTF-8 text @p text for @p argumentCount arguments.
    static MessagePattern parse(const char *text, qsizetype length, int argumentCount);

    /// Whether argument @p argument has a "%L" placeholder.
    bool isLocalized(int argument) const { return argument < 32 && (m_localized >> argument) & 1; }
    /// Whether argument @p argument has a placeholder without "L".
    bool isPlain(int argument) const { return argument < 32 && (m_plain >> argument) & 1; }

    /// An argument in UTF-16 or, for numbers in the C form, in Latin-1.
    struct Argument {
        Argument() = default;
        Argument(QStringView text)
            : utf16(text.data())
            , size(text.size())
        {
        }
        Argument(const char *text, qsizetype length)
            : latin1(text)
            , size(length)
        {
        }
        const QChar *utf16 = nullptr;
        const char *latin1 = nullptr;
        qsizetype size = 0;
    };

    /// The text with each placeholder replaced by its argument: @p localized
    /// for "%L" placeholders, @p plain for the others. Either may be null
    /// where the pattern has no placeholder of its kind.
    QString fill(const Argument *plain, const Argument *localized) const;

private:
    struct Piece {
        qsizetype offset;
        qsizetype length;
        // The argument that follows the literal text, or -1.
        qint16 argument;
        bool localized;
    };
    // The literal text, pieces referring into it.
    QString m_text;
    QList<Piece> m_pieces;
    quint32 m_localized = 0;
    quint32 m_plain = 0;
};

} // namespace Velmora
