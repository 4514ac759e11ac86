#include "codelists/sequential_find.h"

#include "platform/db/db.h"
#include "platform/text.h"

namespace ruxa {

bool TKSekvenFind::usable() const {
    return DataSource && !DataField.empty() && DataSource->active() && DataSource->hasField(DataField);
}

bool TKSekvenFind::Find(const std::string& value, bool caseSensitive) {
    if (!usable()) return false;
    db::Table& t = *DataSource;
    db::Bookmark mark = -1;
    if (ToBack) mark = t.bookmark();
    switch (FindStyle) {
    case FromTop:
        t.first();
        break;
    case FromNext:
        if (!t.bof()) t.next();
        break;
    case FromCurrent:
        break;
    }
    if (!ToBack) mark = t.bookmark();
    std::string wanted = caseSensitive ? value : upperCase(value);
    db::Field field = t.field(DataField);
    auto backToMark = [&] {
        if (mark >= 0 && t.bookmarkValid(mark)) t.gotoBookmark(mark);
    };
    while (!t.eof()) {
        std::string text = field.asString();
        if (!caseSensitive) text = upperCase(text);
        if (text == wanted) {
            if (ToBack) backToMark();
            return true;
        }
        t.next();
    }
    backToMark();
    return false;
}

int TKSekvenFind::Count(const std::string& value) {
    if (!usable()) return 0;
    db::Table& t = *DataSource;
    db::Bookmark mark = t.bookmark();
    int n = 0;
    db::Field field = t.field(DataField);
    for (t.first(); !t.eof(); t.next())
        if (field.asString() == value) ++n;
    if (mark >= 0 && t.bookmarkValid(mark)) t.gotoBookmark(mark);
    return n;
}

} // namespace ruxa
