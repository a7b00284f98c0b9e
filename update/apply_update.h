#pragma once
// What a check brought, taken into the data folder and into the data a program holds: merged
// afresh with the files as they are on disk now, under the folder's lock, and written together,
// so that nothing saved meanwhile is lost and no amount is stored without its draw.
#include "core/data_set.h"
#include "update/update_check.h"

namespace kw::update {

// The selected parts of a finished check, from the sources (ApplySources) or from the mirror:
// the mirror's history and quota file, kept in `result`, are merged again with the stores on
// disk (UpdateDraws, UpdateQuotas) and both files are written in one go. A history that could
// not be read is never written. A part that cannot be taken, or whose write fails, becomes a
// failure with its message and leaves files and `data` as they were. Nothing happens after a
// stop or without connection.
void ApplyCheck(DataSet& data, CheckResult& result);

// What the sources gave, taken into the data folder as it is on disk now (MergeIntoDataFolder):
// the sources in their order, so that a later one only adds what the earlier lacked, and the
// stored draw or amount staying where a source differs (sourceNotice names the first date). The
// selected parts get their status: draws "Aktualisiert" with a new draw, "Nichts aktuelleres
// online" without; quotas "Aktualisiert" when a source had amounts; a part fails when no source
// served it or the write failed.
void ApplySources(DataSet& data, CheckResult& result);

}  // namespace kw::update
