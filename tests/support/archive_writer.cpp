/*
 * Writes lottery result files as CSV bytes, in six archive layouts and in one UK draw list, for
 * tests. StyleOf and FirstDay give each layout its shape and its era. WriteArchiveCsv sorts the
 * draws by date, numbers them within their year, matches amounts by exact date, and has Row write
 * one line for each draw under the line from Header. Winner counts, codes and drawing order come
 * from the draw date alone, so repeated runs on the same draws give the same bytes. Text is built
 * as UTF-8 and is converted to Windows-1252 only at the end, for the styles that ask for it.
 */
#include "support/archive_writer.h"

#include <algorithm>
#include <map>

#include "core/cp1252.h"
#include "core/dates.h"

namespace kwtest {

namespace {

using kw::TGewZahlen;
using kw::TQuoten;

// Per-layout switches read by Header, Row and WriteArchiveCsv; ranks is the number of prize
// classes written, 12 or 13.
struct Style {
  int ranks = 13;
  bool euroMillionsColumns = false;  // "_Euro_Millions" suffix, cycle column, Etoile+ ranks
  bool compactDates = false;         // yyyymmdd instead of dd/mm/yyyy
  bool cp1252 = false;
  bool oldestFirst = false;
};

// The fields go in the order ranks, euroMillionsColumns, compactDates, cp1252, oldestFirst;
// Euromillions2 and Euromillions3 share one style and differ only in Header and Row.
Style StyleOf(ArchiveLayout layout) {
  switch (layout) {
    case ArchiveLayout::Euromillions: return {12, false, true, false, false};
    case ArchiveLayout::Euromillions2: return {13, false, false, false, false};
    case ArchiveLayout::Euromillions3: return {13, false, false, false, false};
    case ArchiveLayout::Euromillions4: return {13, true, false, true, true};
    case ArchiveLayout::Euromillions201902: return {13, true, false, true, false};
    case ArchiveLayout::Euromillions202002: return {13, true, false, false, false};
  }
  return {};
}

// Start of each layout's era as an encoded date; the first layout starts at 0, so every date from
// 0 on falls after its start.
double FirstDay(ArchiveLayout layout) {
  switch (layout) {
    case ArchiveLayout::Euromillions: return 0;
    case ArchiveLayout::Euromillions2: return kw::EncodeDate(2011, 5, 10);
    case ArchiveLayout::Euromillions3: return kw::EncodeDate(2014, 2, 4);
    case ArchiveLayout::Euromillions4: return kw::EncodeDate(2016, 9, 27);
    case ArchiveLayout::Euromillions201902: return kw::EncodeDate(2019, 3, 1);
    case ArchiveLayout::Euromillions202002: return kw::EncodeDate(2020, 2, 4);
  }
  return 0;
}

// The operator's newest file changed its style on the way: later rows have two decimals in every
// amount, a short draw number and an unpadded weekday.
bool NewerStyle(ArchiveLayout layout, double date) {
  return layout == ArchiveLayout::Euromillions202002 && date >= kw::EncodeDate(2025, 1, 1);
}

// Left-pads with zeros up to `width` and keeps longer text whole: Padded(7, 2) is "07" and
// Padded(2024, 2) is "2024".
std::string Padded(long long v, int width) {
  const std::string s = std::to_string(v);
  const auto w = static_cast<std::size_t>(width);
  return s.size() < w ? std::string(w - s.size(), '0') + s : s;
}

// For example "20040213" for 13 February 2004.
std::string CompactDate(double date) {
  const kw::CivilDate c = kw::DecodeDate(date);
  return Padded(c.year, 4) + Padded(c.month, 2) + Padded(c.day, 2);
}

// For example "13/02/2004", or "13/02/04" with shortYear.
std::string SlashDate(double date, bool shortYear) {
  const kw::CivilDate c = kw::DecodeDate(date);
  return Padded(c.day, 2) + "/" + Padded(c.month, 2) + "/" + (shortYear ? Padded(c.year % 100, 2) : Padded(c.year, 4));
}

// "28772008", "47567,7", "4332,65", or with `twoDecimals` "111058174,00"; empty when unknown.
std::string Amount(std::int64_t cents, bool twoDecimals) {
  if (cents < 0) return "";
  std::string text = std::to_string(cents / 100);
  const std::int64_t rest = cents % 100;
  if (twoDecimals) return text + "," + Padded(rest, 2);
  // Without twoDecimals a trailing zero cent digit is dropped: 4756770 cents give "47567" and a
  // rest of 70, written ",7"; a rest of 5 still pads to ",05".
  if (rest == 0) return text;
  if (rest % 10 == 0) return text + "," + std::to_string(rest / 10);
  return text + "," + Padded(rest, 2);
}

// Each rank gets three columns: winners in France, winners in Europe, and the amount. The newer
// layouts add ten Etoile+ ranks of two columns each, and the closing block differs per layout;
// only the Euromillions4 line does not end in a semicolon.
std::string Header(ArchiveLayout layout) {
  const Style style = StyleOf(layout);
  std::string h = "annee_numero_de_tirage;jour_de_tirage;date_de_tirage;";
  if (style.euroMillionsColumns) h += "numéro_de_tirage_dans_le_cycle;";
  h += "date_de_forclusion;boule_1;boule_2;boule_3;boule_4;boule_5;etoile_1;etoile_2;"
       "boules_gagnantes_en_ordre_croissant;etoiles_gagnantes_en_ordre_croissant;";
  const std::string suffix = style.euroMillionsColumns ? "_Euro_Millions" : "";
  for (int k = 1; k <= style.ranks; ++k) {
    const std::string rank = "rang" + std::to_string(k) + suffix;
    h += "nombre_de_gagnant_au_" + rank + "_en_france;nombre_de_gagnant_au_" + rank + "_en_europe;rapport_du_" +
         rank + ";";
  }
  if (style.euroMillionsColumns) {
    for (int k = 1; k <= 10; ++k) {
      const std::string rank = "rang" + std::to_string(k) + "_Etoile+";
      h += "nombre_de_gagnant_au_" + rank + ";rapport_du_" + rank + ";";
    }
    h += "numero_My_Million;";
    h += layout == ArchiveLayout::Euromillions4 ? "numero_Tirage_Exceptionnel_Euro_Millions"
                                                : "numero_Tirage_Exceptionnel_Euro_Million;";
  } else {
    h += layout == ArchiveLayout::Euromillions3 ? "numero_My_Million;devise;" : "numero_jokerplus;devise;";
  }
  return h;
}

// The numbers as they might have come out of the machines: a shuffle fixed by the date.
template <std::size_t N>
std::array<std::uint8_t, N> DrawingOrder(std::array<std::uint8_t, N> numbers, double date) {
  // Seeds from the whole-day part of the date, so a given day always gets the same order. Each
  // step advances the state by a multiply-add and swaps position i-1 with a position below i taken
  // from the state's upper bits, which is a Fisher-Yates shuffle.
  auto state = static_cast<std::uint32_t>(date) * 2654435761u + 12345u;
  for (std::size_t i = N; i > 1; --i) {
    state = state * 1664525u + 1013904223u;
    std::swap(numbers[i - 1], numbers[(state >> 16) % i]);
  }
  return numbers;
}

template <std::size_t N>
std::string Dashed(const std::array<std::uint8_t, N>& numbers) {
  // For example {3, 17, 42} becomes "-3-17-42-", with a dash at both ends.
  std::string s = "-";
  for (const std::uint8_t n : numbers) s += std::to_string(n) + "-";
  return s;
}

// Builds one line: draw number, weekday, date, the optional cycle column, closing date, then balls
// and stars in drawing order and again dashed as stored. The rank blocks follow, then the Etoile+
// block where present, then the layout's closing codes. `newest` marks the first line written and
// `index` is the line's position in the file.
std::string Row(ArchiveLayout layout, const TGewZahlen& draw, const TQuoten* amounts, int numberInYear, bool newest,
                std::size_t index) {
  const Style style = StyleOf(layout);
  const double date = draw.datum;
  const bool newer = NewerStyle(layout, date);
  const bool friday = kw::DayOfWeek(date) == kw::kFriday;
  const kw::CivilDate civil = kw::DecodeDate(date);
  const auto seed = static_cast<long long>(date);
  std::string r;

  // Draw number: 25005 for the fifth draw of 2025 in the newer style, 20200005 for the fifth of
  // 2020 in older Euromillions202002 rows, and 2011037 for the 37th of 2011 elsewhere.
  if (newer) r += std::to_string((civil.year % 100) * 1000 + numberInYear);
  else if (layout == ArchiveLayout::Euromillions202002) r += std::to_string(civil.year) + Padded(numberInYear, 4);
  else r += std::to_string(civil.year * 1000 + numberInYear);
  r += ";";
  // Any draw that is not on a Friday is written as Tuesday; older rows pad "MARDI" to the eight
  // characters of "VENDREDI".
  if (layout == ArchiveLayout::Euromillions) r += friday ? "VE" : "MA";
  else r += friday ? "VENDREDI" : newer ? "MARDI" : "MARDI   ";
  r += ";";
  // The closing day is 60 days after the draw, or 91 in the newer style.
  const double closing = date + (newer ? 91 : 60);
  // Only the first line of a Euromillions3 file, its newest since that layout is written newest
  // first, gets a two-digit year.
  const bool shortYear = layout == ArchiveLayout::Euromillions3 && newest;
  r += (style.compactDates ? CompactDate(date) : SlashDate(date, shortYear)) + ";";
  if (style.euroMillionsColumns) {
    // Euromillions4 writes a text on rows 1, 26, 51 and so on, and other rows count 1 to 10 by
    // index; older Euromillions202002 rows leave the field empty.
    if (layout == ArchiveLayout::Euromillions4 && index % 25 == 1) r += "Super Jackpot et tirages suivants";
    else if (layout != ArchiveLayout::Euromillions202002 || newer) r += std::to_string(1 + index % 10);
    r += ";";
  }
  r += (style.compactDates ? CompactDate(closing) : SlashDate(closing, shortYear)) + ";";
  // The stars use date + 1, so their shuffle differs from that of the balls drawn the same day.
  for (const std::uint8_t n : DrawingOrder(draw.GZ, date)) r += std::to_string(n) + ";";
  for (const std::uint8_t n : DrawingOrder(draw.SZ, date + 1)) r += std::to_string(n) + ";";
  r += Dashed(draw.GZ) + ";" + Dashed(draw.SZ) + ";";

  for (int k = 1; k <= style.ranks; ++k) {
    const std::int64_t cents = amounts ? amounts->cents(k) : kw::kUnknownCents;
    // Winners are 0 where the amount is 0 and otherwise grow with the rank squared: if (seed + 2)
    // % 7 is 3, rank 2 gets 4 * 4 = 16 winners in Europe and 16 / 4 = 4 in France.
    const long long winners = cents == 0 ? 0 : (1 + (seed + k) % 7) * k * k;
    r += std::to_string(winners / 4) + ";" + std::to_string(winners) + ";" + Amount(cents, newer) + ";";
  }
  // Etoile+ amounts are 1000 + 77k + seed % 100 cents, for example "10,77" for k = 1 when seed %
  // 100 is 0.
  if (style.euroMillionsColumns) {
    // The French side game: amounts that must never be taken for the EuroMillions ones.
    for (int k = 1; k <= 10; ++k)
      r += std::to_string((seed % 5) * k) + ";" + Amount(1000 + 77 * k + seed % 100, newer) + ";";
  }
  // Maps a number to a letter from 'A' to 'Z' by its remainder modulo 26.
  const auto letter = [&](long long n) { return std::string(1, static_cast<char>('A' + n % 26)); };
  // Seven digits derived from the date, laid out per layout: "1 234 567" in the first two, two
  // letters with the digits joined in Euromillions3 and Euromillions4, and two letters then "123
  // 4567" with spaces in the last two. Only the first three layouts write "eur" as the currency.
  const std::string digits = Padded((seed * 7919) % 10000000, 7);
  switch (layout) {
    case ArchiveLayout::Euromillions:
    case ArchiveLayout::Euromillions2:
      r += digits.substr(0, 1) + " " + digits.substr(1, 3) + " " + digits.substr(4) + ";eur;";
      break;
    case ArchiveLayout::Euromillions3:
      r += letter(seed) + letter(seed / 26) + digits + ";eur;";
      break;
    case ArchiveLayout::Euromillions4:
      r += letter(seed) + letter(seed / 26) + digits + ";;";
      break;
    case ArchiveLayout::Euromillions201902:
    case ArchiveLayout::Euromillions202002:
      r += letter(seed) + letter(seed / 26) + " " + digits.substr(0, 3) + " " + digits.substr(3) + ";;";
      break;
  }
  return r;
}

std::vector<TGewZahlen> ByDate(std::vector<TGewZahlen> draws) {
  // Sorts a copy by date; std::sort gives draws with the same date no defined order among
  // themselves.
  std::sort(draws.begin(), draws.end(), [](const TGewZahlen& a, const TGewZahlen& b) { return a.datum < b.datum; });
  return draws;
}

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

}  // namespace

std::string ArchiveFileName(ArchiveLayout layout) {
  switch (layout) {
    case ArchiveLayout::Euromillions: return "euromillions.csv";
    case ArchiveLayout::Euromillions2: return "euromillions_2.csv";
    case ArchiveLayout::Euromillions3: return "euromillions_3.csv";
    case ArchiveLayout::Euromillions4: return "euromillions_4.csv";
    case ArchiveLayout::Euromillions201902: return "euromillions_201902.csv";
    case ArchiveLayout::Euromillions202002: return "euromillions_202002.csv";
  }
  return {};
}

bool InArchiveEra(ArchiveLayout layout, double date) {
  // Expects kArchiveLayouts in era order. An era runs from its own first day up to, but not
  // including, the next layout's first day, and the last era has no end.
  const auto next = std::find(kArchiveLayouts.begin(), kArchiveLayouts.end(), layout) + 1;
  return date >= FirstDay(layout) && (next == kArchiveLayouts.end() || date < FirstDay(*next));
}

std::vector<std::uint8_t> WriteArchiveCsv(ArchiveLayout layout, const std::vector<TGewZahlen>& draws,
                                          const std::vector<TQuoten>& amounts) {
  // Amounts are matched by exact date, and for a repeated date emplace keeps the first one.
  std::map<double, const TQuoten*> byDate;
  for (const TQuoten& q : amounts) byDate.emplace(q.datum, &q);
  const std::vector<TGewZahlen> sorted = ByDate(draws);
  std::vector<int> numberInYear(sorted.size());
  // Counts draws within each calendar year in date order: 31.12.2004, 04.01.2005 and 07.01.2005
  // get 1, 1 and 2.
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    const bool sameYear = i > 0 && kw::DecodeDate(sorted[i - 1].datum).year == kw::DecodeDate(sorted[i].datum).year;
    numberInYear[i] = sameYear ? numberInYear[i - 1] + 1 : 1;
  }

  const Style style = StyleOf(layout);
  std::string text = Header(layout) + "\n";
  for (std::size_t n = 0; n < sorted.size(); ++n) {
    // Lines go newest first unless the style says oldest first; n is passed as the position, so
    // `newest` is true for the first line written.
    const std::size_t i = style.oldestFirst ? n : sorted.size() - 1 - n;
    const auto found = byDate.find(sorted[i].datum);
    text += Row(layout, sorted[i], found == byDate.end() ? nullptr : found->second, numberInYear[i], n == 0, n) + "\n";
  }
  // The conversion comes last, so Header and Row can work in UTF-8 throughout.
  return Bytes(style.cp1252 ? kw::Utf8ToCp1252(text) : text);
}

std::vector<std::uint8_t> WriteUkCsv(const std::vector<TGewZahlen>& draws) {
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const std::vector<TGewZahlen> sorted = ByDate(draws);
  std::string text =
      "DrawDate,Ball 1,Ball 2,Ball 3,Ball 4,Ball 5,Lucky Star 1,Lucky Star 2,UK Millionaire Maker,"
      "European Millionaire Maker,DrawNumber\n";
  // Walks down from the newest draw; DrawNumber is n + 1, so the oldest draw is number 1 and the
  // newest carries the count of draws.
  for (std::size_t n = sorted.size(); n-- > 0;) {
    const TGewZahlen& d = sorted[n];
    const kw::CivilDate c = kw::DecodeDate(d.datum);
    const auto seed = static_cast<long long>(d.datum);
    // The month abbreviation is taken from kMonths by the month's 1-based number.
    text += Padded(c.day, 2) + "-" + kMonths[c.month - 1] + "-" + std::to_string(c.year) + ",";
    for (const std::uint8_t g : d.GZ) text += std::to_string(g) + ",";
    for (const std::uint8_t s : d.SZ) text += std::to_string(s) + ",";
    // Both quoted codes come from the date alone, five digits each.
    text += "\"XRSM" + Padded(seed % 100000, 5) + "\",\"ABCD" + Padded(seed * 31 % 100000, 5) + "\"," +
            std::to_string(n + 1) + "\n";
  }
  return Bytes(text);
}

}  // namespace kwtest
