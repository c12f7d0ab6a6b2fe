/*
 * Each TField reads the current record's value through the value-text functions, passing the
 * table's open driver and its shared scratch area, and runs every engine call inside CallEngine.
 * The value description built here stays fixed while the table is open.
 */
#include "merivan/store/tfield.h"

#include "merivan/store/engine_mapping.h"
#include "merivan/store/ttable.h"

namespace merivan {

// The exact and ownText flags come from the driver's column at driverIndex, so the table must have
// its driver open before it builds its fields.
TField::TField(TTable& table, size_t driverIndex, const TFieldDef& def)
    : table_(table),
      name_(def.Name),
      value_{driverIndex, def.DataType, def.Size, def.DataType == ftString || def.DataType == ftMemo, &name_,
             table.Driver().Fields()[driverIndex].exact, table.Driver().Fields()[driverIndex].ownText} {}

void TField::ValueText(TextSink& out) const {
  CallEngine([&] { FieldValueText(table_.Driver(), value_, table_.ValueArea(), out); });
}

char* TField::ValueText(char* out) const {
  return CallEngine([&] { return FieldValueText(table_.Driver(), value_, table_.ValueArea(), out); });
}

// A driver without a record format gives no copies to read, so the answer is false.
bool TField::InRecordCopy() const {
  const engine::RecordFormat* format = table_.Driver().Format();
  return format && format->InRecord(value_.index);
}

char* TField::ValueText(const engine::RecordFormat& format, const uint8_t* record, uint8_t* area, char* out) const {
  return CallEngine([&] { return FieldValueText(format, record, value_, area, out); });
}

std::string TField::ValueText() const {
  std::string out;
  CallEngine([&] { FieldValueText(table_.Driver(), value_, table_.ValueArea(), out); });
  return out;
}

}  // namespace merivan
