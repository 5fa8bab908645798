// SPDX-License-Identifier: LGPL-2.1-or-later
// The output formats: readable text, the number alone, JSON; and the writes
// themselves, whose failures are failures of the tool.
#pragma once

#include <QString>

#include <Velmora/value.h>

namespace VelmoraConvert
{

using namespace Velmora;

struct Answer;

/// Set when the tool was started with standard output closed: every write fails.
extern bool standardOutputClosed;

enum class Format { Text, Terse, Json };

/// An amount rounded for a reader: @p digits significant digits, or without
/// them (0) at least six and every digit before the decimal point.
struct RoundedNumber {
    double number = 0;
    /// Decimals of the plain form, or -1 for the exponent form.
    int decimals = 0;
    /// Significant digits of the exponent form.
    int digits = 6;

    bool isWhole() const { return decimals == 0; }
    /// The number in the C form, for scripts.
    QString text() const;
};

RoundedNumber roundedNumber(double number, int digits);

/// Writes to standard output and standard error. A write that fails is
/// reported once on standard error; from then on nothing more is written.
class Output
{
public:
    Output(Format format, bool symbols, int precision);

    Format format() const { return m_format; }
    int precision() const { return m_precision; }

    /// The amount as the text format writes it ("62.1373 miles").
    QString amountText(const Value &value) const;

    /// Writes the answer: each result on a line of its own; a failure as
    /// its message on standard error and, when @p lineForFailure, an empty
    /// line (the text formats) or an error object (JSON) on standard output.
    bool write(const Answer &answer, bool lineForFailure);
    /// Writes @p text and a line break to standard output and flushes it.
    bool writeLine(const QString &text);
    /// Writes the text as it is, flushed.
    bool writeText(const QString &text);
    /// Writes "velmora-convert: " and the message on standard error.
    static void message(const QString &text);

    /// True once a write to standard output failed.
    bool failed() const { return m_failed; }

private:
    Format m_format;
    bool m_symbols;
    int m_precision;
    bool m_failed = false;
};

} // namespace VelmoraConvert
