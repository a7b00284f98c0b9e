#pragma once
// Result files in the layouts of the operator's archives (one per sample in data/archive-samples)
// and of the UK draw list, written from draws and amounts: whole-era files for tests and
// benchmarks, built from the shipped history.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/records.h"

namespace kwtest {

// Named after the sample whose layout it is.
enum class ArchiveLayout {
  Euromillions,        // 2004 – 06.05.2011: yyyymmdd, 12 ranks
  Euromillions2,       // 10.05.2011 – 31.01.2014
  Euromillions3,       // 04.02.2014 – 23.09.2016: the newest row dated dd/mm/yy
  Euromillions4,       // 27.09.2016 – 26.02.2019: Windows-1252, oldest first
  Euromillions201902,  // 01.03.2019 – 31.01.2020: Windows-1252
  Euromillions202002,  // from 04.02.2020: UTF-8, newer rows with two decimals
};
inline constexpr std::array<ArchiveLayout, 6> kArchiveLayouts = {
    ArchiveLayout::Euromillions,  ArchiveLayout::Euromillions2,      ArchiveLayout::Euromillions3,
    ArchiveLayout::Euromillions4, ArchiveLayout::Euromillions201902, ArchiveLayout::Euromillions202002};

// "euromillions_4.csv": the sample's file name, which is also the operator's.
std::string ArchiveFileName(ArchiveLayout layout);
// Whether the operator's file of this layout holds the draw of `date`.
bool InArchiveEra(ArchiveLayout layout, double date);

// The archive file of `draws` (any order; written newest first, or oldest first where the sample
// is) with the amounts of the same date from `amounts`: header line, encoding, line ends, date and
// amount style as in the sample, the numbers in a drawing order. An unknown amount is an empty
// field; the 12-rank layout has no place for class 13. Columns the program ignores hold
// plausible stand-ins, the Etoile+ amounts other numbers than the EuroMillions ones.
std::vector<std::uint8_t> WriteArchiveCsv(ArchiveLayout layout, const std::vector<kw::TGewZahlen>& draws,
                                          const std::vector<kw::TQuoten>& amounts);

// The UK lottery's draw list of `draws`, newest first, dates like "04-Apr-2023".
std::vector<std::uint8_t> WriteUkCsv(const std::vector<kw::TGewZahlen>& draws);

}  // namespace kwtest
