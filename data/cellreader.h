// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the grid's text is read by what uses it (export, chart) without the grid.

#include <QString>

#include <functional>
#include <optional>
#include <type_traits>

// A grid cell's text by (current column index, row); and, where the grid
// holds a cell as a number whose text reads back as that number, the number,
// so that a reader need not make the text and read it again.
class CellReader {
public:
    using Text = std::function<QString(int column, int row)>;
    using Number = std::function<std::optional<double>(int column, int row)>;

    CellReader() = default;
    // Any function of (column, row) that gives the text.
    template <typename F, typename = std::enable_if_t<!std::is_same_v<std::decay_t<F>, CellReader>
                                                      && std::is_invocable_r_v<QString, F, int, int>>>
    CellReader(F text)
        : m_text(std::move(text))
    {
    }
    CellReader(Text text, Number number)
        : m_text(std::move(text))
        , m_number(std::move(number))
    {
    }

    QString operator()(int column, int row) const { return m_text(column, row); }
    explicit operator bool() const { return bool(m_text); }
    // Nullopt where only the text tells.
    std::optional<double> number(int column, int row) const
    {
        return m_number ? m_number(column, row) : std::nullopt;
    }

private:
    Text m_text;
    Number m_number;
};
