#pragma once

#include <fmt/format.h>

#include <string>

namespace tavrik::test {

/// A CSV text with every way in which a field can be written: a byte-order mark, apostrophes, doubled quotes, blanks,
/// a program row, a cell written as Python, entities, a multi-line record, numbers too long for a float, a record with
/// more fields than names, an empty line and more rows than one batch. Its sheet is named by the file; its DataFrame
/// is 5006 by 6.
inline std::string hostileCsv()
{
    std::string csv = "\xEF\xBB\xBFn,it's, \"q\"\"r\" ,a (b),n,empty\n"
                      "007,O'Neil,\"x, \"\"y\"\"\",  two  blanks ,1e5,\n"
                      "$/x = 1\n"
                      "-2,\"a\"+str(6*7)+\"b\",&amp; <b>,\"multi\nline\",123456789012345678901234567890,NA\n"
                      "3,nan,,1.2.3,0x1F,True,too,many\n"
                      "\"4\",\"\",'quoted',\t tab,-0.5,2020-10-11\n"
                      "\r\n"
                      "5,é,\"\r\",last";
    for (int row = 0; row < 5000; ++row) // past one batch of rows
        csv += fmt::format("\n{},{}.25,text {},{},,", row, row, row % 7, row % 3 ? "'" : "\"\"");
    return csv + "\n";
}

} // namespace tavrik::test
