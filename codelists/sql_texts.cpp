#include "codelists/sql_texts.h"

#include <optional>

#include "codelists/codelists_messages.h"
#include "codelists/text_helpers.h"
#include "framework/string_helpers.h"
#include "platform/format.h"
#include "platform/text.h"

namespace ruxa {

std::string DoubleApostrophes(std::string_view text) {
    return replaceAll(std::string(text), "'", "''");
}

std::string CommaToDot(std::string_view text) {
    std::string r(text);
    for (char& c : r)
        if (c == ',') c = '.';
    return r;
}

namespace {

// A plain number: blanks around, optional sign, digits with at most one '.', optional exponent.
bool isPlainNumber(std::string_view t) {
    std::string s = trim(t);
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    bool digits = false, dot = false;
    for (; i < s.size(); ++i) {
        if (s[i] >= '0' && s[i] <= '9')
            digits = true;
        else if (s[i] == '.' && !dot)
            dot = true;
        else
            break;
    }
    if (!digits) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        bool expDigits = false;
        for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) expDigits = true;
        if (!expDigits) return false;
    }
    return i == s.size();
}

} // namespace

std::string NumberTextToSql(std::string_view text) {
    if (text.empty()) return "null";
    std::string r = CommaToDot(text);
    // Anything but a number would become part of the statement itself.
    return isPlainNumber(r) ? trim(r) : "null";
}

std::string DateToOracleLiteral(std::string_view text) {
    static const char* const kMonths[12] = {"LED", "ÚNO", "BŘE", "DUB", "KVĚ", "ČER",
                                            "ČVC", "SRP", "ZÁŘ", "ŘÍJ", "LIS", "PRO"};
    size_t d1 = text.find('.');
    if (d1 == std::string_view::npos) return "null";
    size_t d2 = text.find('.', d1 + 1);
    if (d2 == std::string_view::npos) return "null";
    std::string day = RemoveBlanks(text.substr(0, d1));
    std::string monthText = RemoveBlanks(text.substr(d1 + 1, d2 - d1 - 1));
    std::optional<int32_t> month = parseInt(monthText);
    if (!month) throw EConvertError(codelists_messages::MonthNotNumber(monthText, std::string(text)));
    if (*month < 1 || *month > 12) return "null";
    if (charLength(day) == 1) day = "0" + day;
    std::string year(text.substr(d2 + 1));
    return "'" + DoubleApostrophes(day + "-" + kMonths[*month - 1] + "-" + year) + "'";
}

} // namespace ruxa
