// SPDX-License-Identifier: MIT
#include "kelm/insight/Csv.h"

namespace kelm
{

std::string CsvRecord(const std::vector<std::string>& fields)
{
    std::string record;
    for (size_t k = 0; k < fields.size(); ++k) {
        if (k > 0)
            record += ',';
        const std::string& field = fields[k];
        // Only a field with a comma, quote or line break is quoted, and quotes inside it are
        // doubled: a"b,c becomes "a""b,c".
        if (field.find_first_of(",\"\r\n") == std::string::npos) {
            record += field;
            continue;
        }
        record += '"';
        for (const char c : field) {
            if (c == '"')
                record += '"';
            record += c;
        }
        record += '"';
    }
    // Each record ends with a line feed alone, so records can simply be joined.
    record += '\n';
    return record;
}

std::string CsvText(const QString& text)
{
    return text.toStdString();
}

} // namespace kelm
