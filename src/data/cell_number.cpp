/*
 * Measures cell texts for display and, separately, reads them as numbers. numberFormatInfo tries
 * the plain decimal case first, and otherwise keeps the whole text and counts its date marks. The
 * cut depends on the shared columnDigits, so reloadColumnDigits must run before texts are measured
 * under a changed setting.
 */
#include "data/cell_number.h"

#include "platform/text.h"
#include "shell/flag_words.h"
#include "shell/settings.h"

namespace tavrik {
namespace {

int dateMarksOf(std::string_view text)
{
    int marks = 0;
    for (const char c : text) {
        if (c == '`')
            return -1;
        // The date 2024-01-05 and the time 12:30 both give 2, too many for alignsOnPoint, while
        // 1e-5 gives 1 and still aligns.
        marks += c == '-' ? 1 : c == ':' ? 2 : 0;
    }
    return marks;
}

/// Measures a sign, digits and at most one point, the only texts that lose nothing but precision by a cut.
std::optional<NumberFormat> plainDecimalFormat(std::string_view text)
{
    const std::size_t sign = text.front() == '-' ? 1 : 0;
    std::size_t point = 0;
    for (std::size_t i = sign; i < text.size(); ++i) {
        if (isDigit(text[i]))
            continue;
        if (text[i] != '.' || point)
            return std::nullopt;
        point = i + 1;
    }

    std::size_t length = text.size();
    if (point) {
        // Leading zeros are not significant. With 8 digits, 0.00123456789 is cut to 12 characters
        // and 123.456789012 to 9, while 123456789.5 loses its point and fraction but no whole
        // digit.
        const std::size_t first = std::min(text.find_first_not_of("0.", sign), length);
        const auto digits = static_cast<std::size_t>(columnDigits);
        if (first >= point)
            length = std::min(length, first + std::max<std::size_t>(digits, 1));
        else
            length = point - 1 - first >= digits ? point - 1 : std::min(length, first + digits + 1);
    }
    return NumberFormat{.shown = text.substr(0, length),
                        .length = static_cast<int>(length),
                        .pointPosition = static_cast<int>(point),
                        .numeric = true,
                        .dateMarks = static_cast<int>(sign)};
}

} // namespace

void reloadColumnDigits()
{
    columnDigits = settings().sys4Flags.get(Sys4Word::columnDigits);
}

// `shown` is a view into `text`, which must outlive the result.
NumberFormat numberFormatInfo(std::string_view text)
{
    if (text.empty())
        return {};
    const bool numeric = isDigit(text.front()) || text.front() == '-' || text.front() == '.';
    if (numeric) {
        if (const auto format = plainDecimalFormat(text))
            return *format;
    }
    return {.shown = text,
            .length = static_cast<int>(characterCount(text)),
            .pointPosition = numeric ? static_cast<int>(text.find('.') + 1) : 0,
            .numeric = numeric,
            .dateMarks = numeric ? dateMarksOf(text) : 0};
}

std::optional<double> parseCellNumber(std::string_view text)
{
    text = trimRight(text);
    if (startsWithNoCase(text, "0x")) {
        const auto number = parseInt(text.substr(2), 16);
        return number ? std::optional(static_cast<double>(*number)) : std::nullopt;
    }
    // Keeps words such as "nan" and "inf", and texts with blanks in front, from parseDouble.
    if (text.find_first_not_of("0123456789eE+-.") != std::string_view::npos)
        return std::nullopt;
    return parseDouble(text.starts_with('+') ? text.substr(1) : text);
}

} // namespace tavrik
