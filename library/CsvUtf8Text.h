#pragma once
#include <string>
#include <vector>

// Rows of UTF-8 cells as a CSV file that spreadsheets open as UTF-8: a
// byte-order mark first, CR LF after every row, and a cell in double quotes
// (its quotes doubled) when it holds a comma, a quote, a line break or
// starts or ends with a space.
std::string CsvUtf8Text(const std::vector<std::vector<std::string>>& rows);
