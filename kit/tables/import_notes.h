// What an import says of the table beside the source it made, where the command line and the
// workbench alike say it: the rows of another width than the first, those skipped by reason, and
// a table that gave nothing a reading.
#pragma once

#include "messages/report.h"
#include "tables/importer.h"

#include <string>

namespace kit {

// Notes the rows of `imported`, read from `table`; where it took nothing, says so as an error
// and answers false: its source is no dictionary.
bool note_import(const ImportReport& imported, const std::string& table, Report& report);

} // namespace kit
