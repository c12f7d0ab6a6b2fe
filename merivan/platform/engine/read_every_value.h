#pragma once
// Reads every value of an open table the way the export reads it, for
// fuzzers and benchmarks that need the reader's whole work without the
// export around it: strings through ReadText (converted to ANSI as they are
// read), the other fields through ReadField, blobs in chunks; and, for a
// reader with a record format, the fields it holds from a copy of each
// record, as the export's batched lines read them.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "merivan/platform/engine/table_driver.h"

namespace merivan::engine {

enum class ReadPath {
  kCurrentRecord,  // the reader's current record, as lines written value by value or in one room
  kRecordCopies,   // copies of the records through the reader's format (blobs from the reader)
  kBoth,           // one after the other: every path the export can take
};

// The path the export takes for `table`: the copies when its format holds every field.
inline ReadPath ExportPathOf(const TableDriver& table) {
  const RecordFormat* format = table.Format();
  if (!format) return ReadPath::kCurrentRecord;
  for (size_t i = 0; i < table.Fields().size(); ++i) {
    if (!format->InRecord(i)) return ReadPath::kCurrentRecord;
  }
  return ReadPath::kRecordCopies;
}

// Returns the number of values with content read; stops after `maxRecords`
// records. A reader without a format is read from its current record.
inline int64_t ReadEveryValue(TableDriver& table, ReadPath path, int64_t maxRecords = INT64_MAX) {
  const std::vector<FieldDescriptor>& fields = table.Fields();
  size_t areaSize = kStringAreaSize;
  for (const FieldDescriptor& f : fields) areaSize = std::max(areaSize, DataAreaSize(f.type, f.size));
  std::vector<uint8_t> area(areaSize), chunk(4096), copy;
  const RecordFormat* format = table.Format();
  const bool fromCurrent = path != ReadPath::kRecordCopies || !format;
  const bool fromCopies = path != ReadPath::kCurrentRecord && format;
  int64_t present = 0;
  for (int64_t records = 0; records < maxRecords && table.Next(); ++records) {
    if (fromCopies) copy.assign(table.CurrentRecord(), table.CurrentRecord() + format->RecordSize());
    for (size_t i = 0; i < fields.size(); ++i) {
      const bool text = fields[i].type == ColumnKind::kString;
      if (IsBlobKind(fields[i].type)) {
        const uint32_t n = table.BlobSize(i);
        for (uint32_t at = 0; at < n;) {
          const uint32_t got = table.ReadBlob(i, at, static_cast<uint32_t>(chunk.size()), chunk.data());
          if (got == 0) break;
          at += got;
        }
        present += n != 0;
        continue;
      }
      if (fromCurrent) present += text ? table.ReadText(i, area.data()) != 0 : table.ReadField(i, area.data());
      if (fromCopies && format->InRecord(i)) {
        present += text ? format->ReadText(copy.data(), i, area.data()) != 0
                        : format->ReadField(copy.data(), i, area.data());
      }
    }
  }
  return present;
}

}  // namespace merivan::engine
