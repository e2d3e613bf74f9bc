#pragma once
// Workaround: WebKitGTK lays one CSS pixel out as 0.8 pt on paper instead of 0.75 pt
// (96 px per inch), so a printed page comes out 6.67 % too large: a 100 mm bar measured
// 106.8 mm. Printing at 93.75 % (= 0.75 / 0.8) brings millimetres back to millimetres.
// Drop this once WebKit prints at 96 px per inch; the desktop print test measures the result
// and fails if this factor stops being right.
namespace vesk {
inline constexpr double kWebKitPrintScalePercent = 93.75;
}
