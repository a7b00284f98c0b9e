#pragma once
// The program's own CSV layouts of data/history written from the stores, so that what one data
// folder exports another reads back with the import.
#include <string>
#include <vector>

#include "core/records.h"

namespace kw {

// "Datum;Z1;Z2;Z3;Z4;Z5;S1;S2", then one line per draw: "13.02.2004;16;29;32;36;41;7;9".
std::string DrawsCsv(const std::vector<TGewZahlen>& draws);
// "Datum;GK1;...;GK13", then one line per draw with the amounts of its record of the same date
// ("15000000,00", "0,00" where nobody won), empty where none is known.
std::string QuotasCsv(const std::vector<TGewZahlen>& draws, const std::vector<TQuoten>& quotas);

}  // namespace kw
