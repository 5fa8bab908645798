// SPDX-License-Identifier: LGPL-2.1-or-later
// Answering: what one query (the arguments, a line of the standard input or
// of the prompt) reads as, and what it converts to.
#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <Velmora/converter.h>
#include <Velmora/parseresult.h>
#include <Velmora/unit.h>
#include <Velmora/value.h>

namespace VelmoraConvert
{

using namespace Velmora;

class Output;

struct Answer {
    /// Why a query has no answer; None when it has one.
    enum Failure {
        None,
        /// The parse refused the text; see parseError.
        Refused,
        /// The units are of different categories.
        DifferentCategories,
        /// A currency without a rate.
        NoRate,
        /// The result is not a finite number.
        Overflow,
        /// The unit has no value for this amount.
        NoValue,
        /// A list of target units that cannot hold the amount.
        NotSplittable,
    };

    QString input;
    Value value;
    /// The target units as typed ("mi", "h;min"); empty without a target.
    QString target;
    /// One value per answer line: the converted value, the parts of a
    /// split, or (without a target, from the arguments) one per common unit.
    QList<Value> results;
    /// The results are the parts of one amount split over several units.
    bool split = false;

    Failure failure = None;
    ParseResult::Error parseError = ParseResult::NoError;
    QString message;
    /// Where the query came from, before the message on standard error ("line 3: ").
    QString where;
    QString failedText;
    QList<UnitMatch> suggestions;
    /// Currencies among the common units without a rate.
    int withoutRate = 0;

    bool ok() const { return failure == None; }
};

/// Text the user gave as bytes (an argument, a line): bytes that are not
/// UTF-8 become lone surrogates, as Python's surrogateescape makes them, so
/// that the reading layer refuses them as broken characters instead of
/// looking up a unit named U+FFFD.
QString decodedText(QByteArrayView bytes);

/// Kept for a run of the tool: the converter and how amounts are rounded.
class Answerer
{
public:
    Answerer(const Converter &converter, const Output &output);

    /// The words of the command line, as one query; without a target each
    /// common unit of the quantity's category is an answer.
    Answer answerArguments(const QStringList &words) const;
    /// One line of the standard input or of the prompt: one answer, the
    /// quantity in its own unit when there is no target.
    Answer answerLine(const QByteArray &line) const;
    Answer answerLine(const QString &line) const;

    /// True when the first three of @p words are already a whole
    /// conversion ("100 km mi"), so that more words are stray arguments.
    bool isWholeConversion(const QStringList &words) const;

    /// Where a unit name is being completed after the words @p before:
    /// false when no unit fits there (after a whole query), otherwise true
    /// with the category the name must be of, InvalidCategory for any.
    bool completionCategory(const QString &before, CategoryId &category) const;

    /// The category of the quantity that @p text starts with ("100 km",
    /// "5 ft 3"), or InvalidCategory, for completing its target.
    CategoryId categoryOf(const QString &text) const;

private:
    enum class Bare { CommonUnits, OwnUnit };
    Answer answer(const QStringList &words, const QString &text, Bare bare) const;
    bool quickAnswer(const QStringList &words, Bare bare, Answer &answer) const;
    void answerParsed(const ParseResult &result, Bare bare, Answer &answer) const;
    void answerValue(const Value &value, const Unit *target, Bare bare, Answer &answer) const;
    void answerSplit(const QStringList &quantity, const QString &targets, Answer &answer) const;
    void fail(Answer &answer, Answer::Failure failure, const QString &message) const;
    void refuse(Answer &answer, const ParseResult &result, const QString &text) const;
    void refuse(Answer &answer, ParseResult::Error error, const QString &failedText,
                const QList<UnitMatch> &suggestions, const QString &text) const;
    bool isKeyword(const QString &word) const;
    QString didYouMean(const QList<UnitMatch> &matches) const;

    const Converter &m_converter;
    const Output &m_output;
};

/// Answers each line of the standard input by one line of output; the
/// status is that of the worst line. Reading stops when output cannot be written.
int answerStandardInput(const Answerer &answerer, Output &output);

} // namespace VelmoraConvert
