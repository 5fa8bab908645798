// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QAnyStringView>
#include <QString>
#include <QStringView>

#include <type_traits>

namespace Velmora
{

// The public lookups take any string, the name tables hold UTF-16: a UTF-16
// argument is used in place, only UTF-8 and Latin-1 ones are converted.
class Utf16Text
{
public:
    explicit Utf16Text(QAnyStringView text)
    {
        text.visit([this](auto view) {
            if constexpr (std::is_same_v<decltype(view), QStringView>) {
                m_view = view;
            } else {
                m_converted = view.toString();
                m_view = m_converted;
            }
        });
    }
    Utf16Text(const Utf16Text &) = delete;
    Utf16Text &operator=(const Utf16Text &) = delete;

    QStringView view() const { return m_view; }
    operator QStringView() const { return m_view; }

private:
    QString m_converted;
    QStringView m_view;
};

} // namespace Velmora
