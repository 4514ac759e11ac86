#pragma once
// What the list reports' callbacks share: the common start of a page header, rules in inches and
// lines, caption widths and the fields of the query's current record.

#include <cstdint>
#include <string>

#include "platform/db/db.h"
#include "views/page_measure.h"

class QPainter;

namespace ruxa::report_kit {

inline constexpr double kThinPen = 0.011811023622047244;  // 0.3 mm in inches
inline constexpr double kThickPen = 0.03543307086614173;  // 0.9 mm
inline constexpr double kHeavyPen = 0.023622047244094488; // 0.6 mm

// Arial 10 regular and the measure taken from the canvas.
void StartHeader(QPainter& c, TOMira& m);
void SetFont(QPainter& c, int size, bool bold = false, bool underline = false);
// A horizontal rule at pixel y from x1 to x2 (pixels), with a pen of `penInches`.
void HRule(QPainter& c, const TOMira& m, int32_t x1, int32_t x2, int32_t y, double penInches);
void VRule(QPainter& c, const TOMira& m, int32_t x, int32_t y1, int32_t y2, double penInches);
// Width of the text in the canvas font, times `factor`, rounded to the nearest pixel.
int32_t W(QPainter& c, const std::string& text, double factor = 1.0);

// Fields of the current record (a missing field is the table layer's error); the Opt forms read
// a field the table lacks as empty or 0.
std::string Str(db::Table& q, const char* name);
double Num(db::Table& q, const char* name);
int32_t Int(db::Table& q, const char* name);
std::string OptStr(db::Table& q, const char* name);
double OptNum(db::Table& q, const char* name);
bool Blank(db::Table& q, const char* name); // null or only blanks

} // namespace ruxa::report_kit
