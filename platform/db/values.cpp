// Values of the table layer: the engine's text forms, conversion to a field's type, and the
// comparison that orders keys.

#include <bit>
#include <cmath>
#include <filesystem>
#include <limits>
#include <stdexcept>

#include "platform/db/db.h"
#include "platform/db/table_file.h"
#include "platform/paradox/paradox.h"
#include "platform/platform_messages.h"
#include "platform/text.h"

namespace ruxa::db {

// The base class is initialised before the members, so tableName is still intact when the message
// is built and is moved from only afterwards. With a table, what() reads "message: table", while
// reason keeps the message alone.
DbError::DbError(const std::string& message, std::string tableName, Fault kind)
    : std::runtime_error(tableName.empty() ? message : message + ": " + tableName),
      table(std::move(tableName)), reason(message), fault(kind) {}

DbError DbError::naming(const std::string& message, std::string file, Fault kind, std::string problem) {
    // Built with an empty table name so that what() stays the bare message. The file is set
    // afterwards for userMessage to use, and reason remains the message unless a separate problem
    // is given.
    DbError error(message, std::string(), kind);
    error.table = std::move(file);
    if (!problem.empty()) error.reason = std::move(problem);
    return error;
}

// Turns an error into text for the user. Exceptions of other types, errors without a table and
// those marked Stated already carry their final wording and return what() unchanged.
std::string userMessage(const std::exception& e) {
    const auto* d = dynamic_cast<const DbError*>(&e);
    if (!d || d->table.empty() || d->fault == DbError::Fault::Stated) return e.what();
    // Only the last path component is shown: data/orders.db becomes orders.db.
    const std::string file = std::filesystem::path(d->table).filename().string();
    std::string text;
    switch (d->fault) {
    case DbError::Fault::KeyViolation:
        text = platform_messages::TableKeyViolation(file);
        break;
    case DbError::Fault::Busy:
        text = platform_messages::TableBusy(file);
        break;
    case DbError::Fault::ChangedElsewhere:
        text = platform_messages::TableChangedElsewhere(file);
        break;
    case DbError::Fault::Unreadable:
        text = platform_messages::TableDamaged(file, d->reason);
        break;
    case DbError::Fault::Missing:
        text = platform_messages::TableMissing(file);
        break;
    default:
        text = platform_messages::TableFailed(file, d->reason);
        break;
    }
    // onDisk, when set, follows as a further sentence, whichever fault was chosen.
    return d->onDisk.empty() ? text : text + " " + d->onDisk;
}

// An error with a writeReason is worded as a failed write of its file. Without one it falls back
// to userMessage.
std::string writeFailureMessage(const std::exception& e) {
    const auto* d = dynamic_cast<const DbError*>(&e);
    if (!d || d->writeReason.empty()) return userMessage(e);
    return platform_messages::TableNotWritten(std::filesystem::path(d->table).filename().string(),
                                              d->writeReason);
}

// Gives the cause wording for the four faults that have one. Key violations and the remaining
// faults take the default branch and, as writeReason is empty by then, end up with the text of
// userMessage.
std::string writeFailureCause(const std::exception& e) {
    const auto* d = dynamic_cast<const DbError*>(&e);
    if (!d || d->table.empty() || !d->writeReason.empty()) return writeFailureMessage(e);
    const std::string file = std::filesystem::path(d->table).filename().string();
    std::string text;
    switch (d->fault) {
    case DbError::Fault::Busy:
        text = platform_messages::TableBusyCause(file);
        break;
    case DbError::Fault::ChangedElsewhere:
        text = platform_messages::TableChangedElsewhereCause(file);
        break;
    case DbError::Fault::Unreadable:
        text = platform_messages::TableDamagedCause(file) + " (" + d->reason + ")";
        break;
    case DbError::Fault::Missing:
        text = platform_messages::TableMissingCause(file);
        break;
    default:
        return writeFailureMessage(e);
    }
    return d->onDisk.empty() ? text : text + " " + d->onDisk;
}

namespace {

// Days between 1.1.0001, day 1 of a table file's dates, and day 0 of the table layer.
constexpr int64_t kFileDateDelta = 693594;

// A time of day as text; a count of milliseconds outside one day (a damaged cell) is refused, as
// a day number outside the calendar is.
std::string timeText(double msOfDay) {
    // The test is written as a negated range so that NaN, which fails every comparison, is refused
    // as well. Exactly 86400000 passes.
    if (!(msOfDay >= 0 && msOfDay <= 86400000.0))
        throw IntegerRangeError(FloatToStr(msOfDay) + " is not a valid time");
    int h, m, s, ms;
    // decodeTime takes a fraction of a day. 3661000 ms is divided by 86400000 and comes out as
    // 1:01:01; the milliseconds are decoded but not shown.
    decodeTime(msOfDay / 86400000.0, h, m, s, ms);
    return Format("%d:%.2d:%.2d", {int64_t(h), int64_t(m), int64_t(s)});
}

std::string numberText(double d, FieldType type) {
    switch (type) {
    case FieldType::Date:
        return formatDate(d);
    case FieldType::Timestamp:
        // A timestamp without a fraction is shown as a date alone, so midnight has no time part.
        return d == std::floor(d) ? formatDate(d) : formatDateTime(d);
    case FieldType::Time:
        return timeText(d);
    case FieldType::Logical:
        return d != 0 ? "True" : "False";
    case FieldType::Short:
    case FieldType::Long:
    case FieldType::AutoInc:
        return std::to_string(roundHalfEvenInt(d));
    default:
        return FloatToStr(d);
    }
}

// Ranks the kinds for compareValueRefs: Null, then numbers, text and bytes. Values of one rank
// must be comparable with each other there.
int typeRank(const ValueRef& v) {
    switch (v.kind) {
    case ValueRef::Kind::Null:
        return 0;
    case ValueRef::Kind::Bool:
    case ValueRef::Kind::Int:
    case ValueRef::Kind::Double:
        return 1; // numbers and logicals
    case ValueRef::Kind::Text:
        return v.s.empty() ? 0 : 2; // empty text counts as Null
    default:
        return 3; // bytes
    }
}

double numeric(const ValueRef& v) {
    // Logicals and integers both keep their value in i, so one cast serves the two.
    return v.kind == ValueRef::Kind::Double ? v.d : static_cast<double>(v.i);
}

// Callers must rule out Null, text and bytes first: std::get throws for whatever is not a double
// by the last line.
double numeric(const Value& v) {
    if (auto b = std::get_if<bool>(&v)) return *b ? 1 : 0;
    if (auto i = std::get_if<int64_t>(&v)) return static_cast<double>(*i);
    return std::get<double>(v);
}

// The limit of 9e18 lies below the largest int64_t, about 9.22e18, so the rounded result fits. NaN
// and infinities are refused before rounding.
int64_t checkedInteger(double d) {
    if (!std::isfinite(d) || std::fabs(d) > 9e18) throw std::invalid_argument("not a valid integer value");
    return roundHalfEvenInt(d);
}

// The lowest value of each width is left out: a table file stores it with the bytes of a blank
// field, so it would read back as Null (the writer refuses it too).
int64_t rangeChecked(int64_t v, FieldType type) {
    if (type == FieldType::Short && (v < -32767 || v > 32767))
        throw IntegerFieldRangeError(std::to_string(v) + " is out of the range of a short integer", v, 32767);
    constexpr int64_t widest = std::numeric_limits<int32_t>::max();
    if ((type == FieldType::Long || type == FieldType::AutoInc) && (v < -widest || v > widest))
        throw IntegerFieldRangeError(std::to_string(v) + " is out of the range of an integer", v, widest);
    return v;
}

} // namespace

// Gives the bytes a field takes in a record. Alpha needs one more than its declared size, and a
// Bcd field takes 34 whatever its decimals. Types not listed yield 0.
int fieldDataSize(const FieldDef& def) {
    switch (def.type) {
    case FieldType::Alpha:
        return def.size + 1;
    case FieldType::Short:
    case FieldType::Logical:
        return 2;
    case FieldType::Long:
    case FieldType::AutoInc:
    case FieldType::Date:
    case FieldType::Time:
        return 4;
    case FieldType::Number:
    case FieldType::Currency:
    case FieldType::Timestamp:
        return 8;
    case FieldType::Bcd:
        return 34;
    case FieldType::Bytes:
        return def.size;
    default:
        return 0;
    }
}

std::string valueText(const Value& v, FieldType type) {
    // The case numbers are the positions of the alternatives in Value: Null, bool, int64_t,
    // double, string, Bytes. Reordering that variant would break this switch.
    switch (v.index()) {
    case 0:
        return {};
    case 1:
        return std::get<bool>(v) ? "True" : "False";
    case 2: {
        int64_t i = std::get<int64_t>(v);
        // Dates, times and logicals may be held as integers, and their text depends on the field
        // type. Other integers are printed directly, as a double would lose digits above 2^53.
        if (type == FieldType::Date || type == FieldType::Timestamp || type == FieldType::Time ||
            type == FieldType::Logical)
            return numberText(static_cast<double>(i), type);
        return std::to_string(i);
    }
    case 3:
        return numberText(std::get<double>(v), type);
    case 4:
        return std::get<std::string>(v);
    default: {
        const Bytes& b = std::get<Bytes>(v);
        return std::string(b.begin(), b.end());
    }
    }
}

// Converts a value to the form its field type holds, throwing std::invalid_argument for text that
// does not parse or a kind that does not suit. Null stays Null, and blank text becomes Null in
// every type but the binary ones.
Value convertValue(const Value& v, const FieldDef& def) {
    if (isNull(v)) return v;
    const FieldType t = def.type;
    switch (t) {
    case FieldType::Alpha:
    case FieldType::Memo:
    case FieldType::FormattedMemo: {
        // Values that are not text are written as for a Number field, whatever they were read
        // from: a day number becomes digits, not a date.
        std::string s = std::holds_alternative<std::string>(v) ? std::get<std::string>(v)
                                                               : valueText(v, FieldType::Number);
        // Length is counted in characters, not bytes. For a size of 3 the text "12345" is cut to
        // "123", while the integer 12345 throws.
        if (t == FieldType::Alpha && def.size > 0 && charLength(s) > static_cast<size_t>(def.size)) {
            // Text is cut; a number cut would be another number.
            if (std::holds_alternative<int64_t>(v) || std::holds_alternative<double>(v))
                throw std::invalid_argument(alphaTooNarrow(s, def));
            s = charLeft(s, def.size);
        }
        // Empty text is stored as Null, in line with typeRank, which ranks the two alike.
        if (s.empty()) return Null{};
        return s;
    }
    case FieldType::Short:
    case FieldType::Long:
    case FieldType::AutoInc: {
        if (auto s = std::get_if<std::string>(&v)) {
            std::string tr = trim(*s);
            if (tr.empty()) return Null{};
            auto i = parseInt64(tr);
            // The trimmed text is parsed, but the message quotes it as it was given.
            if (!i) throw std::invalid_argument("'" + *s + "' is not a valid integer value");
            return rangeChecked(*i, t);
        }
        if (std::holds_alternative<Bytes>(v)) throw std::invalid_argument("bytes are not an integer value");
        // Rounding comes before the range check: for a Short, 32767.4 becomes 32767 and is
        // accepted, 32767.6 becomes 32768 and is refused.
        if (auto d = std::get_if<double>(&v)) return rangeChecked(checkedInteger(*d), t);
        return rangeChecked(static_cast<int64_t>(numeric(v)), t);
    }
    case FieldType::Number:
    case FieldType::Currency:
    case FieldType::Bcd: {
        double d;
        if (auto s = std::get_if<std::string>(&v)) {
            if (trim(*s).empty()) return Null{};
            auto parsed = parseNumber(*s);
            if (!parsed) throw std::invalid_argument("'" + *s + "' is not a valid floating point value");
            d = *parsed;
        } else if (std::holds_alternative<Bytes>(v)) {
            throw std::invalid_argument("bytes are not a number");
        } else {
            d = numeric(v);
        }
        // For a Bcd field def.size is the number of decimals. A number the field cannot hold is
        // refused instead of being rounded silently.
        if (t == FieldType::Bcd && !bcdHolds(d, def.size))
            throw std::invalid_argument(numberText(d, FieldType::Number) + " does not fit a BCD field of " +
                                        std::to_string(def.size) + " decimals");
        return d;
    }
    case FieldType::Date:
    case FieldType::Timestamp:
    case FieldType::Time: {
        if (auto s = std::get_if<std::string>(&v)) {
            if (trim(*s).empty()) return Null{};
            if (t != FieldType::Time) {
                // A Date keeps the day as an integer, a Timestamp as a double, which leaves room
                // for the time as a fraction.
                if (auto d = parseDate(*s))
                    return t == FieldType::Date ? Value(static_cast<int64_t>(*d)) : Value(*d);
            }
            throw std::invalid_argument("'" + *s + "' is not a valid date");
        }
        if (std::holds_alternative<Bytes>(v)) throw std::invalid_argument("bytes are not a date");
        // Only what the file holds and reads back: a date or timestamp is a calendar day of
        // decodeDate's range, a date's day number (from 1.1.0001) fits the file's 32 bits, and a
        // time is a count of milliseconds within one day.
        const double d = numeric(v);
        if (t == FieldType::Time) {
            if (!(d >= 0 && d <= 86400000.0)) throw std::invalid_argument("not a valid time");
            // Times are kept as whole milliseconds: 1500.5 becomes 1501.
            return static_cast<int64_t>(std::llround(d));
        }
        // Also stops NaN and infinities, so the cast to an integer below is defined.
        if (!(std::fabs(d) < 2e9)) throw std::invalid_argument("not a valid date");
        if (t == FieldType::Timestamp) return d;
        // Floor, not truncation, keeps days before day 0 right: 1.75 gives 1, and -0.25 gives -1
        // instead of 0.
        const int64_t day = static_cast<int64_t>(std::floor(d));
        if (day + kFileDateDelta <= std::numeric_limits<int32_t>::min() ||
            day + kFileDateDelta > std::numeric_limits<int32_t>::max())
            throw std::invalid_argument("not a valid date");
        return day;
    }
    case FieldType::Logical: {
        if (auto s = std::get_if<std::string>(&v)) {
            std::string u = upperAscii(trim(*s));
            if (u.empty()) return Null{};
            // "1" and "0" are accepted here in addition to the words Field::asBoolean reads.
            if (u == "TRUE" || u == "T" || u == "1") return true;
            if (u == "FALSE" || u == "F" || u == "0") return false;
            throw std::invalid_argument("'" + *s + "' is not a valid boolean value");
        }
        if (std::holds_alternative<Bytes>(v)) throw std::invalid_argument("bytes are not a boolean value");
        return numeric(v) != 0;
    }
    default: {
        Bytes b;
        // Text is taken byte for byte, with no trimming, and empty text gives empty bytes, not
        // Null. Numbers and logicals are refused.
        if (auto s = std::get_if<std::string>(&v))
            b.assign(s->begin(), s->end());
        else if (auto bytes = std::get_if<Bytes>(&v))
            b = *bytes;
        else
            throw std::invalid_argument("not a value for a binary field");
        // Bytes that are too long are refused, not cut as text is. The limit applies to the Bytes
        // type with a declared size; other binary types take any length.
        if (t == FieldType::Bytes && def.size > 0 && b.size() > size_t(def.size))
            throw std::invalid_argument(std::to_string(b.size()) + " bytes do not fit a field of " +
                                        std::to_string(def.size) + " bytes");
        return b;
    }
    }
}

// Handles the conversions that need no parsing, rounding or cutting. On false, out is untouched
// and the caller has to go through convertValue, which either converts the value or throws with
// the reason.
bool convertQuickly(const ValueRef& v, const FieldDef& def, Value& out) {
    switch (v.kind) {
    case ValueRef::Kind::Null:
        out = Null{};
        return true;
    case ValueRef::Kind::Int:
        switch (def.type) {
        case FieldType::Short:
            if (v.i < -32768 || v.i > 32767) return false;
            out = v.i;
            return true;
        case FieldType::Long:
        case FieldType::AutoInc:
            if (v.i < std::numeric_limits<int32_t>::min() || v.i > std::numeric_limits<int32_t>::max())
                return false;
            out = v.i;
            return true;
        case FieldType::Number:
        case FieldType::Currency:
        case FieldType::Bcd:
            if (def.type == FieldType::Bcd && !bcdHolds(static_cast<double>(v.i), def.size)) return false;
            // Number, Currency and Bcd fields hold doubles, so the integer is widened to match
            // what convertValue returns.
            out = static_cast<double>(v.i);
            return true;
        default:
            return false;
        }
    case ValueRef::Kind::Double:
        // A double for an integer or date field is left to convertValue, which rounds or floors it
        // and checks the range.
        if (def.type != FieldType::Number && def.type != FieldType::Currency &&
            (def.type != FieldType::Bcd || !bcdHolds(v.d, def.size)))
            return false;
        out = v.d;
        return true;
    default:
        return false;
    }
}

std::string alphaTooNarrow(const std::string& number, const FieldDef& def) {
    return number + " does not fit an Alpha field of " + std::to_string(def.size) + " characters";
}

// Tells whether v is exactly the number the Bcd field already holds. Comparing the bits makes a
// NaN equal to itself and keeps 0.0 apart from -0.0, neither of which == would do.
bool isOwnBcdValue(const Value& v, const ValueRef& own, const FieldDef& def) {
    const double* d = std::get_if<double>(&v);
    return def.type == FieldType::Bcd && d && own.kind == ValueRef::Kind::Double &&
           std::bit_cast<uint64_t>(*d) == std::bit_cast<uint64_t>(own.d);
}

int compareValues(const Value& a, const Value& b, bool caseInsensitive, const TextCollation* collation) {
    return compareValueRefs(ValueRef::of(a), ValueRef::of(b), caseInsensitive, collation);
}

// Returns -1, 0 or 1 for values of different ranks, so every number sorts before every non-empty
// text. Null and empty text share rank 0 and compare equal.
int compareValueRefs(const ValueRef& a, const ValueRef& b, bool caseInsensitive,
                     const TextCollation* collation) {
    int ra = typeRank(a), rb = typeRank(b);
    if (ra != rb) return ra < rb ? -1 : 1;
    switch (ra) {
    case 0:
        return 0;
    case 1: {
        // Without a double on either side the integers are compared directly. As doubles,
        // 9007199254740992 and 9007199254740993 would come out equal.
        if (a.kind != ValueRef::Kind::Double && b.kind != ValueRef::Kind::Double)
            return a.i < b.i ? -1 : (a.i > b.i ? 1 : 0);
        double x = numeric(a), y = numeric(b);
        // NaN, which no comparison orders, comes before every other number.
        if (std::isnan(x) || std::isnan(y)) return std::isnan(y) - std::isnan(x);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case 2: {
        // Without a collation from the caller, text is ordered by the Czech one. Keys must be
        // searched with the collation they were sorted by.
        const TextCollation& order = collation ? *collation : TextCollation::czech();
        return caseInsensitive ? order.compareNoCase(a.s, b.s) : order.compare(a.s, b.s);
    }
    default: {
        // Bytes in unsigned byte order.
        int c = a.s.compare(b.s);
        // Only the sign of compare() is defined, so it is reduced to -1, 0 or 1. If one value is
        // the beginning of the other, the shorter comes first.
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    }
}

} // namespace ruxa::db
